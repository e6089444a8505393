#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648) with padding.
class Base64 final {
public:
    static std::string encode(const std::vector<std::uint8_t>& bytes);
    // Nothing when the text is not padded Base64.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};
