#include "platform/JsonObjectReader.h"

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
    // Any number is a number.
    const bool matches = found->type() == type ||
                         (type == json::value_t::number_integer && found->is_number_integer()) ||
                         (type == json::value_t::number_float && found->is_number());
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

namespace {

template <typename T>
bool fitsIn(const json& number) {
    if (number.is_number_unsigned()) {
        return number.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
    const auto value = number.get<std::int64_t>();
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

template <typename T>
std::optional<T> JsonObjectReader::integerOf(const std::string& key, const char* typeName) {
    const json* found = member(key, json::value_t::number_integer, "an integer");
    if (!found) return std::nullopt;
    if (!fitsIn<T>(*found)) {
        why = "Number " + found->dump() + " does not fit in " + typeName;
        where = key;
        return std::nullopt;
    }
    return found->get<T>();
}

std::optional<int> JsonObjectReader::integer(const std::string& key) {
    return integerOf<int>(key, "an integer");
}

std::optional<std::int64_t> JsonObjectReader::integer64(const std::string& key) {
    return integerOf<std::int64_t>(key, "a 64-bit integer");
}

std::optional<double> JsonObjectReader::number(const std::string& key) {
    const json* found = member(key, json::value_t::number_float, "a number");
    if (!found) return std::nullopt;
    return found->get<double>();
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
