#include "platform/TerminalText.h"

#include "platform/UnicodeText.h"

namespace {

constexpr char hex[] = "0123456789ABCDEF";

// `text` with the bytes that are no character and each character `written` picks written
// out.
template <class Written>
std::string writtenOut(std::string_view text, Written written) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [length, codePoint] = UnicodeText::character(text, at);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
            ++at;
        } else if (written(codePoint)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(codePoint >> shift) & 0xF];
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace

std::string TerminalText::escaped(std::string_view text) {
    return writtenOut(text, [](char32_t codePoint) {
        return UnicodeText::isControl(codePoint) || UnicodeText::isBidiControl(codePoint) ||
               UnicodeText::isInvisibleFormat(codePoint);
    });
}

std::string TerminalText::controlsEscaped(std::string_view text) {
    return writtenOut(text, UnicodeText::isControl);
}
