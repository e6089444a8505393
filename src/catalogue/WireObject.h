#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/Language.h"

// Reads the fields of one JSON object of a catalogue reply. A missing or null key
// is an absent value. A value of another JSON type than its field's fails the
// whole reply; an integer outside its field's range spoils only the row it is in.
// The first problem of each kind is kept, with the row and the field it was met in.
class WireObject final {
public:
    // `row` names the object in messages ("data[3]"); `prefix` is the path of a
    // nested object inside it ("header_data.").
    WireObject(const nlohmann::json& object, std::string row, std::string prefix = "");

    std::optional<bool> boolean(std::string_view key);
    std::optional<std::string> text(std::string_view key);
    // One of the five catalogue languages; any other text fails the reply.
    std::optional<Language> language(std::string_view key);

    template <std::integral Number>
    std::optional<Number> integer(std::string_view key) {
        const auto number = integerWithin(key, std::numeric_limits<Number>::min(),
                                          std::numeric_limits<Number>::max());
        if (!number) return std::nullopt;
        return static_cast<Number>(*number);
    }

    // A nested object, read by the `readWire(WireObject&, Nested&)` beside its type.
    template <class Nested>
    std::optional<Nested> nested(std::string_view key) {
        const auto* value = field(key);
        if (!value) return std::nullopt;
        if (!value->is_object()) {
            fail(key, "is not an object");
            return std::nullopt;
        }
        WireObject inner(*value, row, prefix + std::string(key) + ".");
        Nested read;
        readWire(inner, read);
        if (!failure) failure = inner.failure;
        if (!outOfRange) outOfRange = inner.outOfRange;
        return read;
    }

    const std::optional<std::string>& failed() const { return failure; }
    const std::optional<std::string>& spoiled() const { return outOfRange; }

private:
    const nlohmann::json* field(std::string_view key) const;
    std::optional<std::int64_t> integerWithin(std::string_view key, std::int64_t lowest,
                                              std::int64_t highest);
    std::string describe(std::string_view key, const std::string& problem) const;
    void fail(std::string_view key, const std::string& problem);

    const nlohmann::json& object;
    std::string row;
    std::string prefix;
    std::optional<std::string> failure;
    std::optional<std::string> outOfRange;
};
