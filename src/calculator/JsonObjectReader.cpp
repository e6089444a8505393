#include "calculator/JsonObjectReader.h"

#include <limits>

using nlohmann::json;

JsonObjectReader::JsonObjectReader(const json& value) : value(value) {
    if (!value.is_object()) why = "Expected an object but found " + std::string(value.type_name());
}

const json* JsonObjectReader::member(const std::string& key, json::value_t type,
                                     const char* typeName) {
    if (failed()) return nullptr;
    auto found = value.find(key);
    if (found == value.end()) {
        why = "No value associated with key \"" + key + "\"";
        where = key;
        return nullptr;
    }
    // Unsigned and signed integers are one JSON type; the range is checked by the caller.
    const bool matches = found->type() == type ||
                         (type == json::value_t::number_integer && found->is_number_integer());
    if (!matches) {
        why = std::string("Expected ") + typeName + " but found " + found->type_name();
        where = key;
        return nullptr;
    }
    return &*found;
}

std::optional<std::string> JsonObjectReader::string(const std::string& key) {
    const json* found = member(key, json::value_t::string, "a string");
    if (!found) return std::nullopt;
    return found->get<std::string>();
}

std::optional<int> JsonObjectReader::integer(const std::string& key) {
    const json* found = member(key, json::value_t::number_integer, "an integer");
    if (!found) return std::nullopt;
    const bool fits = found->is_number_unsigned()
                          ? found->get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                found->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        why = "Number " + found->dump() + " does not fit in an integer";
        where = key;
        return std::nullopt;
    }
    return found->get<int>();
}

std::optional<bool> JsonObjectReader::boolean(const std::string& key) {
    const json* found = member(key, json::value_t::boolean, "a boolean");
    if (!found) return std::nullopt;
    return found->get<bool>();
}

const json* JsonObjectReader::array(const std::string& key) {
    return member(key, json::value_t::array, "an array");
}

const json* JsonObjectReader::object(const std::string& key) {
    return member(key, json::value_t::object, "an object");
}
