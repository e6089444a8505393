#pragma once

#include <optional>
#include <string>

// One field of the registration form as its row shows it.
struct UserAttribute {
    std::string attributeName;    // localisation key of the caption
    std::string placeholderText;  // localisation key of the placeholder
    std::optional<std::string> iconName;
    std::string data;  // the field's value as last copied into the row

    bool operator==(const UserAttribute&) const = default;
};
