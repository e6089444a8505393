#pragma once

#include "calculation/EnvironmentSettings.h"
#include "platform/UserDefaults.h"

// The environmental view's settings as the person left them, in the user defaults under keys of
// their own: whether the view is on (off until it is turned on) and its settings once entered.
// None entered, or a stored value that cannot be read (logged): the Davis 2018 preset's. Main
// thread, as the user defaults are used there.
class EnvironmentDefaults final {
public:
    static constexpr const char* enabledKey = "environmentEnabled";
    static constexpr const char* settingsKey = "environmentSettings";

    explicit EnvironmentDefaults(UserDefaults& defaults) : defaults(defaults) {}

    bool enabled() const;
    void setEnabled(bool on);

    EnvironmentSettings settings() const;
    void setSettings(const EnvironmentSettings& settings);

private:
    UserDefaults& defaults;
};
