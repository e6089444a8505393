#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

// Texts compared and cased as Unicode defines it, for every script (through ICU), not
// A-Z alone. Texts are UTF-8; a byte sequence that is not UTF-8 stands for U+FFFD.
class UnicodeText final {
public:
    // The full lower-case mapping, the same in every language: "Übersicht" becomes
    // "übersicht", "ÉTÉ" "été".
    static std::string lowercased(std::string_view text);
    // Whether `text` holds `part`, both in lower case and in composed form (NFC), so
    // that "übersicht" is found in "Übersicht" however the "ü" was typed.
    static bool containsIgnoringCase(std::string_view text, std::string_view part);
    // The well-formed UTF-8 character at `at` (RFC 3629: no overlong form, no surrogate,
    // nothing past U+10FFFF): its length in bytes and its code point; length 0 when the
    // bytes there are no such character.
    using Character = Utf8::Character;
    static Character character(std::string_view text, std::size_t at);
    // A C0 control, DEL or a C1 control (U+0080 to U+009F).
    static bool isControl(char32_t codePoint);
    // `text` without its control characters (isControl) and without the bytes that are no
    // well-formed UTF-8 character.
    static std::string withoutControls(std::string_view text);
    // At most `bytes` bytes of `text`, never ending inside a UTF-8 character.
    static std::string prefix(std::string_view text, std::size_t bytes);
};
