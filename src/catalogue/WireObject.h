#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Language.h"

// Reads the fields of one JSON object of a catalogue reply. A missing or null key
// is an absent value. A value of another JSON type than its field's fails the
// whole reply (the first such problem is kept). A whole number too wide for its
// field keeps its row: it is stored as the field can hold it, and a notice names
// the row, the field and the value sent.
class WireObject final {
public:
    // `row` names the object in messages ("data[3]"); `prefix` is the path of a
    // nested object inside it ("header_data.").
    WireObject(const nlohmann::json& object, std::string row, std::string prefix = "");

    std::optional<bool> boolean(std::string_view key);
    std::optional<std::string> text(std::string_view key);
    // One of the five catalogue languages; any other text fails the reply.
    std::optional<Language> language(std::string_view key);

    // An identifier: one out of range is stored as 0, as an absent one is. Clamped,
    // it would become another identifier that may well exist.
    template <std::integral Number>
    std::optional<Number> integer(std::string_view key) {
        return within<Number>(key, OutOfRange::zero);
    }
    // A count or band limit: one out of range is stored as the nearest value the
    // field holds, which keeps it on the right side of every other limit.
    template <std::integral Number>
    std::optional<Number> clampedInteger(std::string_view key) {
        return within<Number>(key, OutOfRange::clamp);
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
        notes.insert(notes.end(), inner.notes.begin(), inner.notes.end());
        return read;
    }

    const std::optional<std::string>& failed() const { return failure; }
    // The numbers stored otherwise than sent, in the order met.
    const std::vector<std::string>& notices() const { return notes; }

private:
    enum class OutOfRange { zero, clamp };

    template <std::integral Number>
    std::optional<Number> within(std::string_view key, OutOfRange rule) {
        const auto number = integerWithin(key, std::numeric_limits<Number>::min(),
                                          std::numeric_limits<Number>::max(), rule);
        if (!number) return std::nullopt;
        return static_cast<Number>(*number);
    }

    const nlohmann::json* field(std::string_view key) const;
    std::optional<std::int64_t> integerWithin(std::string_view key, std::int64_t lowest,
                                              std::int64_t highest, OutOfRange rule);
    std::string describe(std::string_view key, const std::string& problem) const;
    void fail(std::string_view key, const std::string& problem);

    const nlohmann::json& object;
    std::string row;
    std::string prefix;
    std::optional<std::string> failure;
    std::vector<std::string> notes;
};
