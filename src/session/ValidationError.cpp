#include "session/ValidationError.h"

#include "session/LocalizationSystem.h"

namespace {

constexpr const char* emptySuffix = " should not be empty.";
constexpr const char* invalidFormat = "Your email id is invalid, Email id must contain the '%@'.";

}  // namespace

ValidationError ValidationError::empty(std::string fieldName) {
    return {Case::empty, std::move(fieldName)};
}

ValidationError ValidationError::invalidCharacterFound(std::string requirement) {
    return {Case::invalidCharacterFound, std::move(requirement)};
}

ValidationError ValidationError::custom(std::optional<std::string> message) {
    return {Case::custom, std::move(message)};
}

std::string ValidationError::description(const LocalizationSystem& strings) const {
    switch (which) {
        case Case::empty:
            // The whole sentence is the key, field name included.
            return strings.defaultString(value.value_or("") + emptySuffix);
        case Case::invalidCharacterFound: {
            // The format is looked up first; the requirement goes in afterwards, as is.
            std::string text = strings.defaultString(invalidFormat);
            if (auto at = text.find("%@"); at != std::string::npos) {
                text.replace(at, 2, value.value_or(""));
            }
            return text;
        }
        case Case::custom:
            return value ? strings.defaultString(*value) : std::string();
    }
    return {};
}
