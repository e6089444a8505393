#pragma once

#include <string>

#include "platform/UserDefaults.h"

// The locale the device formats dates in: the first of its preferred languages, the
// list under "AppleLanguages" in the user defaults, which the app's language choice
// puts first; English while the list is empty.
class DeviceLocale final {
public:
    static constexpr const char* preferredLanguagesKey = "AppleLanguages";

    static std::string languageCode(UserDefaults& defaults);
};
