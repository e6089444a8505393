#include "platform/SingleKeyEnum.h"

#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

json SingleKeyEnum::encode(std::string_view name) {
    return json::object({{std::string(name), json::object()}});
}

Decoded<std::size_t> SingleKeyEnum::decode(const json& source,
                                           std::span<const std::string_view> names) {
    if (!source.is_object()) {
        return DecodingError{std::string("Expected an object but found ") + source.type_name()};
    }
    // An unknown key counts as no key at all, so {"save": {}} has none of the expected one.
    std::optional<std::size_t> index;
    if (source.size() == 1) {
        for (std::size_t at = 0; at < names.size() && !index; ++at) {
            if (source.begin().key() == names[at]) index = at;
        }
    }
    if (!index) return DecodingError{"Invalid number of keys found, expected one."};
    const json& payload = source.begin().value();
    if (!payload.is_object() || !payload.empty()) {
        return DecodingError{
            std::string("Expected an empty object but found ") +
                (payload.is_object() ? "an object with keys" : payload.type_name()),
            source.begin().key()};
    }
    return *index;
}
