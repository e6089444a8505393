#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "platform/Decoded.h"

// The JSON form of an enum case as this system stores it: an object with one key, the
// case's name, over an empty object ({"detail": {}}). Enums name their cases in a list
// whose order is that of their values.
class SingleKeyEnum final {
public:
    // {name: {}}
    static nlohmann::json encode(std::string_view name);

    // The index in `names` of the one key of `source`. Anything but an object fails with
    // "Expected an object but found <type>"; an object without exactly one key, or whose
    // one key is not in `names`, with "Invalid number of keys found, expected one."; a
    // value under the key other than an empty object with "Expected an empty object but
    // found ..." at that key.
    static Decoded<std::size_t> decode(const nlohmann::json& source,
                                       std::span<const std::string_view> names);

    // The same for an enum whose values are 0, 1, ... in the order of `names`.
    template <typename Enum>
    static nlohmann::json encodeCase(Enum value, std::span<const std::string_view> names) {
        return encode(names[static_cast<std::size_t>(value)]);
    }
    template <typename Enum>
    static Decoded<Enum> decodeCase(const nlohmann::json& source,
                                    std::span<const std::string_view> names) {
        return decode(source, names).map([](std::size_t index) {
            return static_cast<Enum>(index);
        });
    }
};
