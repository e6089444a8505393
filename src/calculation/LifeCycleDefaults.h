#pragma once

#include <optional>

#include "calculation/CalculationTab.h"
#include "calculation/LifeCycleSettings.h"
#include "platform/UserDefaults.h"

// The life-cycle view's settings as the person left them, in the user defaults under keys of
// their own: whether the view is on (off until it is turned on) and each scenario's settings
// once entered. None entered: the view starts from three years, the form's contract fee, no
// equipment and no discount. The discount rate is one for both scenarios: setting it for one
// sets it for the other. A stored value that cannot be read counts as none, logged. Main
// thread, as the user defaults are used there.
class LifeCycleDefaults final {
public:
    static constexpr const char* enabledKey = "lifeCycleEnabled";
    static constexpr const char* currentKey = "lifeCycleCurrent";
    static constexpr const char* futureKey = "lifeCycleFuture";

    explicit LifeCycleDefaults(UserDefaults& defaults) : defaults(defaults) {}

    bool enabled() const;
    void setEnabled(bool on);

    std::optional<LifeCycleSettings> settings(CalculationTab tab) const;
    void setSettings(CalculationTab tab, const LifeCycleSettings& settings);

private:
    static const char* key(CalculationTab tab) {
        return tab == CalculationTab::current ? currentKey : futureKey;
    }

    UserDefaults& defaults;
};
