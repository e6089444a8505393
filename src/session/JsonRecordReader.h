#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// Reads the required members of one JSON object of a service record without throwing.
// A member that is missing, null or of another JSON type fails the read; so does a value
// that is not an object at all. After the first failure every read gives an empty value
// and `why` names that failure, such as "\"code\" is missing or not an integer".
class JsonRecordReader final {
public:
    JsonRecordReader(const nlohmann::json& value, std::string& why);

    std::string text(const char* key);
    std::int64_t integer(const char* key);  // signed 64-bit; larger numbers fail
    bool flag(const char* key);
    const nlohmann::json* object(const char* key);
    const nlohmann::json* array(const char* key);

    bool failed() const { return hasFailed; }

private:
    const nlohmann::json* member(const char* key, bool (*accepts)(const nlohmann::json&),
                                 const char* kind);

    const nlohmann::json& value;
    std::string& why;
    bool hasFailed = false;
};
