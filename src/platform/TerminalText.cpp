#include "platform/TerminalText.h"

#include "platform/UnicodeText.h"

namespace {

constexpr char hex[] = "0123456789ABCDEF";

}  // namespace

std::string TerminalText::escaped(std::string_view text) {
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
        } else if (UnicodeText::isControl(codePoint)) {
            out += "\\u00";
            out += hex[codePoint >> 4];
            out += hex[codePoint & 0xF];
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}
