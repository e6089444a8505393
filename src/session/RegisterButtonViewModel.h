#pragma once

#include <optional>
#include <string>

// The texts of the registration screen's button row, as localisation keys.
struct RegisterButtonViewModel {
    std::optional<std::string> alreadyAccountLabelTitle =
        "UserRegistration.alreadyHaveAccountButtonTitle";
    std::optional<std::string> savebuttonTitle = "UserRegistration.save";
};
