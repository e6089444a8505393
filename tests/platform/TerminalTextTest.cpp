#include "platform/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/UnicodeText.h"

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
        {"direction overrides and embeddings are written out",
         "\xE2\x80\xAE"
         "ecnarF \xE2\x80\xAA"
         "a\xE2\x80\xAC",
         "\\u202EecnarF \\u202Aa\\u202C"},
        {"direction isolates are written out", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"zero-width characters and marks are written out",
         "a\xE2\x80\x8B"
         "b\xE2\x80\x8D"
         "c\xE2\x80\x8F",
         "a\\u200Bb\\u200Dc\\u200F"},
        {"line and paragraph separators are written out", "a\xE2\x80\xA8z\xE2\x80\xA9",
         "a\\u2028z\\u2029"},
        {"a byte-order mark is written out", "\xEF\xBB\xBFstart", "\\uFEFFstart"},
        {"the characters beside those ranges stay", "\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xAA",
         "\xE2\x80\x8A\xE2\x80\x90\xE2\x81\xAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TerminalText::escaped(c.text), c.printed);
    }
}

// What a window shows: only the controls are written out (a line break would make two
// rows of one name); the direction and format characters are the window's to draw.
TEST(TerminalText, AWindowGetsOnlyItsControlsWrittenOut) {
    EXPECT_EQ(TerminalText::controlsEscaped("Ward\n4\x1B \xE2\x80\xAE\xE2\x80\x8B\xC2\x9B\xFF"),
              "Ward\\u000A4\\u001B \xE2\x80\xAE\xE2\x80\x8B\\u009B\\xFF");
}

// Text from outside among the app's own: its direction controls go, and a text that reads
// right to left is isolated; one of left-to-right letters, digits and signs stays as it is.
TEST(UnicodeText, OutsideTextIsIsolatedWhereItCouldReorderItsSurroundings) {
    const std::string isolate = "\xE2\x81\xA8";
    const std::string pop = "\xE2\x81\xA9";
    const struct {
        const char* rule;
        std::string text;
        std::string shown;
    } cases[] = {
        {"left-to-right text stays as it is", "Dodadir AZ 1.5 € (x)", "Dodadir AZ 1.5 € (x)"},
        {"an override is dropped",
         "\xE2\x80\xAE"
         "ecnarF",
         "ecnarF"},
        {"every embedding, override, pop and isolate is dropped",
         "a\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8"
         "b\xE2\x81\xA9",
         "ab"},
        {"a right-to-left word is isolated", "\xD7\xA1\xD7\xA7\xD7\x95\xD7\xA4",
         isolate + "\xD7\xA1\xD7\xA7\xD7\x95\xD7\xA4" + pop},
        {"Arabic digits are isolated", "\xD9\xA8\xD9\xA5\xD9\xA0",
         isolate + "\xD9\xA8\xD9\xA5\xD9\xA0" + pop},
        {"a zero-width right-to-left mark is isolated", "Scope\xE2\x80\x8F",
         isolate + "Scope\xE2\x80\x8F" + pop},
        {"an override around a right-to-left word is dropped and the word isolated",
         "\xE2\x80\xAE\xD7\xA1\xE2\x80\xAC", isolate + "\xD7\xA1" + pop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(UnicodeText::isolated(c.text), c.shown);
    }
}
