#include "platform/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

TEST(TerminalText, ControlCharactersAreWrittenOutAndEveryOtherCharacterStays) {
    const struct {
        const char* rule;
        std::string text;
        std::string printed;
    } cases[] = {
        {"plain text and the euro sign stay", "Prix 700 \xE2\x82\xAC \xC3\xBC", "Prix 700 € ü"},
        {"a clear-screen sequence is written out", "\x1B[2J\x1B[H566", "\\u001B[2J\\u001B[H566"},
        {"an OSC 52 clipboard write is written out", "\x1B]52;c;ZWNobyBoaQ==\x07",
         "\\u001B]52;c;ZWNobyBoaQ==\\u0007"},
        {"line breaks, tabs and carriage returns are controls", "a\nb\tc\rd",
         "a\\u000Ab\\u0009c\\u000Dd"},
        {"DEL is written out", "a\x7F", "a\\u007F"},
        {"C1 controls are code points U+0080 to U+009F",
         "\xC2\x9B"
         "31m \xC2\x9D"
         "8;;x \xC2\x80\xC2\x9F",
         "\\u009B31m \\u009D8;;x \\u0080\\u009F"},
        {"the character after the C1 range stays", "\xC2\xA0", "\xC2\xA0"},
        {"a lone C1 byte is no character",
         "a\x9B"
         "b",
         "a\\x9Bb"},
        {"a cut character is written out byte by byte", "\xE2\x82", "\\xE2\\x82"},
        {"an overlong ESC is no character", "\xC0\x9B", "\\xC0\\x9B"},
        {"a four-byte character stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TerminalText::escaped(c.text), c.printed);
    }
}
