/*
 * Reads typed values from one JSON object, and a missing key or a null counts as absent. A type
 * mismatch goes through fail, which keeps only the first message. An out-of-range whole number is
 * replaced by zero or by the nearest limit and recorded in notes. describe puts the row and the
 * nested key path in front of every message, so a nested reader's message names the full path.
 */
#include "catalogue/WireObject.h"

#include <cmath>

WireObject::WireObject(const nlohmann::json& object, std::string row, std::string prefix)
    : object(object), row(std::move(row)), prefix(std::move(prefix)) {}

const nlohmann::json* WireObject::field(std::string_view key) const {
    const auto found = object.find(key);
    // Null counts as absent, so callers treat an explicit null and a missing key alike.
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

std::string WireObject::describe(std::string_view key, const std::string& problem) const {
    return row + ": \"" + prefix + std::string(key) + "\" " + problem;
}

void WireObject::fail(std::string_view key, const std::string& problem) {
    // Later problems are dropped, so failed() reports the first mismatch met.
    if (!failure) failure = describe(key, problem);
}

std::optional<bool> WireObject::boolean(std::string_view key) {
    const auto* value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        fail(key, "is not a boolean");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> WireObject::text(std::string_view key) {
    const auto* value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        fail(key, "is not a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<Language> WireObject::language(std::string_view key) {
    const auto code = text(key);
    if (!code) return std::nullopt;
    const auto language = languageFromText(*code);
    // languageFromText's empty result is returned as well, so an unknown code reads as absent and
    // the reply is marked failed.
    if (!language) fail(key, "\"" + *code + "\" is not a catalogue language");
    return language;
}

std::optional<std::int64_t> WireObject::integerWithin(std::string_view key, std::int64_t lowest,
                                                      std::int64_t highest, OutOfRange rule) {
    const auto* value = field(key);
    if (!value) return std::nullopt;
    // `above`: the number sent lies past `highest` rather than below `lowest`.
    const auto outside = [&](bool above) {
        // Example with an int8 field: 300 sent is stored as 0 under the zero rule and as 127 under
        // the clamp rule; -300 sent is stored as -128 under the clamp rule.
        const std::int64_t stored = rule == OutOfRange::zero ? 0 : above ? highest : lowest;
        notes.push_back(describe(key, value->dump() + " is outside " + std::to_string(lowest) +
                                          "..." + std::to_string(highest) + ", stored as " +
                                          std::to_string(stored)));
        return stored;
    };
    // Unsigned is checked first because a number above the int64 maximum does not fit
    // get<std::int64_t>.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) return outside(true);
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number < lowest || number > highest) return outside(number > highest);
        return number;
    }
    // A whole number written with a fraction part (3.0) is still that number.
    if (value->is_number_float()) {
        const auto number = value->get<double>();
        // This rejects 3.5, and it also rejects NaN, since trunc(NaN) never equals NaN. An
        // infinity passes this check and fails the range check below.
        if (std::trunc(number) != number) {
            fail(key, "is not a whole number");
            return std::nullopt;
        }
        // highest + 1 is exact in a double where highest itself may round up.
        if (!(number >= static_cast<double>(lowest) &&
              number < static_cast<double>(highest) + 1.0)) {
            // The range check has already failed, so for the ranges within passes (a type's
            // minimum to maximum, which contain zero) a positive number lies above and a negative
            // one below. Example: -1.0 for an unsigned field is stored as 0.
            return outside(number > 0);
        }
        // The cast is exact, because the number is whole and inside the range.
        return static_cast<std::int64_t>(number);
    }
    // Strings, arrays, objects and booleans reach this line and fail the reply.
    fail(key, "is not a number");
    return std::nullopt;
}
