#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Decoded.h"

// Reads the required members of one JSON object without throwing. The first member
// that is missing or of another JSON type (or, for a nested record, fails to decode) is
// remembered; after it every read gives nothing, and error() reports it. Members not
// asked for are ignored.
class JsonObjectReader final {
    // What a decode function of a JSON value gives, when it decodes.
    template <typename Decode>
    using DecodedValue = typename std::invoke_result_t<Decode, const nlohmann::json&>::Value;

public:
    explicit JsonObjectReader(const nlohmann::json& value);

    std::optional<std::string> string(const std::string& key);
    std::optional<int> integer(const std::string& key);
    std::optional<std::int64_t> integer64(const std::string& key);
    std::optional<bool> boolean(const std::string& key);
    // Any JSON number, integer or not.
    std::optional<double> number(const std::string& key);
    const nlohmann::json* array(const std::string& key);
    const nlohmann::json* object(const std::string& key);

    // The record under `key`, read by `decode` (a function of the JSON value giving a
    // Decoded record); its failure is this reader's, at "key." and the record's own path.
    template <typename Decode>
    auto record(const std::string& key, Decode decode) -> std::optional<DecodedValue<Decode>> {
        const nlohmann::json* found = object(key);
        if (!found) return std::nullopt;
        auto decoded = decode(*found);
        if (!decoded) return fail(decoded.error().within(key));
        return std::move(decoded).value();
    }

    // The array under `key`, each element read by `decode`; the first element's failure
    // is this reader's, at "key[i]".
    template <typename Decode>
    auto records(const std::string& key, Decode decode)
        -> std::optional<std::vector<DecodedValue<Decode>>> {
        const nlohmann::json* found = array(key);
        if (!found) return std::nullopt;
        std::vector<DecodedValue<Decode>> items;
        items.reserve(found->size());
        for (std::size_t at = 0; at < found->size(); ++at) {
            auto decoded = decode((*found)[at]);
            if (!decoded) return fail(decoded.error().within(key + "[" + std::to_string(at) + "]"));
            items.push_back(std::move(decoded).value());
        }
        return items;
    }

    bool failed() const { return !why.empty(); }
    // The first failure with the member it met, such as "code: Expected an integer but
    // found string"; only when failed().
    DecodingError error() const { return {why, where}; }

private:
    std::nullopt_t fail(DecodingError error) {
        why = std::move(error.reason);
        where = std::move(error.path);
        return std::nullopt;
    }

    template <typename T>
    std::optional<T> integerOf(const std::string& key, const char* typeName);
    const nlohmann::json* member(const std::string& key, nlohmann::json::value_t type,
                                 const char* typeName);

    const nlohmann::json& value;
    std::string why;
    std::string where;
};
