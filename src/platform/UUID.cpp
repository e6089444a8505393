#include "platform/UUID.h"

#include <array>
#include <cstdint>
#include <random>

std::string UUID::uuidString() {
    // The system's entropy source for every bit: a seeded generator would repeat its
    // names in another process that happened on the same seed.
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t random = source();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = std::uint8_t(random >> (8 * j));
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}
