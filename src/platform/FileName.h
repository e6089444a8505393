#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// File names as the usual file systems take them: at most maxBytes bytes.
class FileName final {
public:
    // The longest file name, in bytes, that the usual file systems take.
    static constexpr std::size_t maxBytes = 255;

    // `name` when it fits maxBytes; else its stem shortened, at a character boundary, so
    // that the stem and the extension (from the last ".", when it is short enough to keep)
    // fit together.
    static std::string shortened(std::string_view name);
};
