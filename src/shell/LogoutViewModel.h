#pragma once

#include <string>

#include "platform/UserDefaults.h"
#include "session/LocalizationSystem.h"

// The profile screen's logic: the texts of its value labels and sign-out. Navigation
// after sign-out (the tab coordinator reporting itself finished) is the screen's part.
// Main thread only.
class LogoutViewModel final {
public:
    static constexpr const char* lastUpdatePrefix = "Last updated on ";
    static constexpr const char* noValue = "-";

    LogoutViewModel(UserDefaults& defaults, LocalizationSystem& localization);

    // What the value labels show. refresh() rewrites them and leaves alone the ones the
    // stored values say nothing about, so they keep what they showed.
    std::string nameLabel;
    std::string emailIdLabel;
    std::string selelctedCountryLabel;
    std::string versionLabel;
    std::string lastUpdateLabel;

    // From the stored user record, the current country, the version and "lastUpdate".
    void refresh();

    // Sign-out: the flag off, the texts back to "en", the defaults flushed, and the
    // current country replaced by the empty country. The user record, "lastUpdate", the
    // catalogue and the reports stay.
    void showLoginScreen();

private:
    UserDefaults& defaults;
    LocalizationSystem& localization;
};
