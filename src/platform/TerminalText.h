#pragma once

#include <string>
#include <string_view>

// Text that came from outside (a report, the catalogue, the service) as a terminal may
// print it: a control character would clear the screen, move the cursor over a figure,
// write the clipboard (OSC 52) or hide a link (OSC 8). Machine-readable output (JSON)
// escapes by its own rules and does not pass through here.
class TerminalText final {
public:
    // `text` with every C0 control, DEL and C1 control (U+0080 to U+009F, as decoded
    // from UTF-8, so that "€" stays), every direction control (U+202A to U+202E, U+2066 to
    // U+2069) and every invisible format character (U+200B to U+200F, U+2028, U+2029,
    // U+FEFF) written as "\u" and four hex digits, and every byte that does not belong to a
    // well-formed UTF-8 character as "\x" and two hex digits. Line breaks and tabs are
    // controls too: the caller prints its own layout around the escaped text, so a text
    // cannot add a line or a column, nor reorder or hide what the caller prints.
    static std::string escaped(std::string_view text);
    // The same for text a window shows, which draws the direction and format characters as
    // it should (UnicodeText::isolated): only the controls and the bytes that are no
    // character written out, so that a file name with a line break stays on one line.
    static std::string controlsEscaped(std::string_view text);
};
