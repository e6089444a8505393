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
    // An explicit direction control: an embedding, override or pop (U+202A to U+202E) or an
    // isolate (U+2066 to U+2069). In text from outside, one would reorder what follows it,
    // the app's own text included ("850 → 777" reading "058 → 777").
    static bool isBidiControl(char32_t codePoint);
    // A character that takes no room yet changes how text reads: the zero-width space,
    // joiners and marks (U+200B to U+200F), the line and paragraph separators (U+2028,
    // U+2029) and the byte-order mark (U+FEFF).
    static bool isInvisibleFormat(char32_t codePoint);
    // Text from outside as the app shows it among its own: without its direction controls
    // (isBidiControl), and, when it holds a right-to-left character or an Arabic digit,
    // between a first-strong isolate and its pop (U+2068 ... U+2069), so that it reorders
    // nothing around it. A text of left-to-right letters, digits and punctuation reads the
    // same isolated or not beside the app's left-to-right languages, and is left as it is.
    static std::string isolated(std::string_view text);
    // `text` without its control characters (isControl) and without the bytes that are no
    // well-formed UTF-8 character.
    static std::string withoutControls(std::string_view text);
    // At most `bytes` bytes of `text`, never ending inside a UTF-8 character.
    static std::string prefix(std::string_view text, std::size_t bytes);
};
