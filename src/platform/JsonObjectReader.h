#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Decoded.h"

// Reads the required members of one JSON object without throwing. The first member
// that is missing or of another JSON type is remembered; after it every read gives
// nothing, and failure() reports it. Members not asked for are ignored.
class JsonObjectReader final {
public:
    explicit JsonObjectReader(const nlohmann::json& value);

    std::optional<std::string> string(const std::string& key);
    std::optional<int> integer(const std::string& key);
    std::optional<std::int64_t> integer64(const std::string& key);
    std::optional<bool> boolean(const std::string& key);
    const nlohmann::json* array(const std::string& key);
    const nlohmann::json* object(const std::string& key);

    bool failed() const { return !why.empty(); }
    // The first failure with the member it met, such as "code: Expected an integer but
    // found string"; empty while nothing failed.
    std::string describe() const { return where.empty() ? why : where + ": " + why; }

    template <typename T>
    Decoded<T> failure() const {
        return Decoded<T>::failure(why, where);
    }

private:
    template <typename T>
    std::optional<T> integerOf(const std::string& key, const char* typeName);
    const nlohmann::json* member(const std::string& key, nlohmann::json::value_t type,
                                 const char* typeName);

    const nlohmann::json& value;
    std::string why;
    std::string where;
};
