#pragma once

#include <cstddef>
#include <string_view>

// The characters of UTF-8 text as RFC 3629 defines them: no overlong form, no surrogate,
// nothing past U+10FFFF. Header only, so that a module linking nothing of the app (the
// workbook module) reads text the same way.
class Utf8 final {
public:
    struct Character {
        std::size_t length;  // 0: the bytes at `at` are no such character
        char32_t codePoint;
    };

    static constexpr Character at(std::string_view text, std::size_t at) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
        const unsigned char lead = byte(0);
        std::size_t length = 0;
        char32_t codePoint = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            return {1, lead};
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return {0, 0};
        }
        if (at + length > text.size()) return {0, 0};
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char next = byte(i);
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {0, 0};
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        return {length, codePoint};
    }
};
