#pragma once

#include <optional>
#include <string>

class LocalizationSystem;

// The error carried to the sign-in screen (and to the report upload). Its description is
// looked up in the default string table of the tables it is given, with the text itself
// as the key, so a text without a translation shows exactly as written.
class ValidationError final {
public:
    enum class Case { empty, invalidCharacterFound, custom };

    // "<field> should not be empty."
    static ValidationError empty(std::string fieldName);
    // "Your email id is invalid, Email id must contain the '<requirement>'."
    static ValidationError invalidCharacterFound(std::string requirement);
    // The message, or the empty text without one.
    static ValidationError custom(std::optional<std::string> message);

    Case kind() const { return which; }
    // The field name, the requirement or the message; nothing only for a custom error
    // without a message.
    const std::optional<std::string>& payload() const { return value; }

    std::string description(const LocalizationSystem& strings) const;

    bool operator==(const ValidationError&) const = default;

private:
    ValidationError(Case which, std::optional<std::string> value)
        : which(which), value(std::move(value)) {}

    Case which;
    std::optional<std::string> value;
};
