#include "session/JsonRecordReader.h"

#include <limits>

using nlohmann::json;

namespace {

bool isText(const json& v) {
    return v.is_string();
}
bool isInteger(const json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }
    return v.is_number_integer();
}
bool isFlag(const json& v) {
    return v.is_boolean();
}
bool isObject(const json& v) {
    return v.is_object();
}
bool isArray(const json& v) {
    return v.is_array();
}

}  // namespace

JsonRecordReader::JsonRecordReader(const json& value, std::string& why) : value(value), why(why) {
    if (!value.is_object()) {
        why = "not a JSON object";
        hasFailed = true;
    }
}

const json* JsonRecordReader::member(const char* key, bool (*accepts)(const json&),
                                     const char* kind) {
    if (hasFailed) return nullptr;
    auto found = value.find(key);
    if (found != value.end() && accepts(*found)) return &*found;
    why = std::string("\"") + key + "\" is missing or not " + kind;
    hasFailed = true;
    return nullptr;
}

std::string JsonRecordReader::text(const char* key) {
    const json* found = member(key, isText, "a string");
    return found ? found->get<std::string>() : std::string();
}

std::int64_t JsonRecordReader::integer(const char* key) {
    const json* found = member(key, isInteger, "an integer");
    return found ? found->get<std::int64_t>() : 0;
}

bool JsonRecordReader::flag(const char* key) {
    const json* found = member(key, isFlag, "a boolean");
    return found ? found->get<bool>() : false;
}

const json* JsonRecordReader::object(const char* key) {
    return member(key, isObject, "an object");
}

const json* JsonRecordReader::array(const char* key) {
    return member(key, isArray, "an array");
}
