#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "calculator/Decoded.h"

// Reads the required members of one JSON object without throwing. The first member
// that is missing or of another JSON type is remembered; after it every read gives
// nothing, and failure() reports it. Members not asked for are ignored.
class JsonObjectReader final {
public:
    explicit JsonObjectReader(const nlohmann::json& value);

    std::optional<std::string> string(const std::string& key);
    std::optional<int> integer(const std::string& key);
    std::optional<bool> boolean(const std::string& key);
    const nlohmann::json* array(const std::string& key);
    const nlohmann::json* object(const std::string& key);

    bool failed() const { return !why.empty(); }

    template <typename T>
    Decoded<T> failure() const {
        return Decoded<T>::failure(why, where);
    }

private:
    const nlohmann::json* member(const std::string& key, nlohmann::json::value_t type,
                                 const char* typeName);

    const nlohmann::json& value;
    std::string why;
    std::string where;
};
