#pragma once

#include <optional>
#include <string>
#include "platform/TextKey.h"

// The texts of the registration screen's button row, as localisation keys.
struct RegisterButtonViewModel {
    std::optional<std::string> alreadyAccountLabelTitle =
        TextKey::userRegistrationAlreadyHaveAccountButtonTitle;
    std::optional<std::string> savebuttonTitle = TextKey::userRegistrationSave;
};
