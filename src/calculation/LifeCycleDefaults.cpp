#include "calculation/LifeCycleDefaults.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/Log.h"

bool LifeCycleDefaults::enabled() const {
    return defaults.boolValue(enabledKey).value_or(false);
}

void LifeCycleDefaults::setEnabled(bool on) {
    defaults.setBool(enabledKey, on);
}

std::optional<LifeCycleSettings> LifeCycleDefaults::settings(CalculationTab tab) const {
    const auto stored = defaults.string(key(tab));
    if (!stored) return std::nullopt;
    const nlohmann::json value = BoundedJson::parse(*stored);
    auto decoded = value.is_discarded()
                       ? Decoded<LifeCycleSettings>(DecodingError{"The data is not valid JSON"})
                       : decodeLifeCycleSettings(value);
    if (!decoded) {
        Log::write(std::string("Life cycle: the stored settings ") + key(tab) +
                   " cannot be read: " + decoded.error().describe());
        return std::nullopt;
    }
    return std::move(decoded).value();
}

void LifeCycleDefaults::setSettings(CalculationTab tab, const LifeCycleSettings& settings) {
    defaults.setString(key(tab), nlohmann::json(settings).dump());
    const CalculationTab other =
        tab == CalculationTab::current ? CalculationTab::future : CalculationTab::current;
    if (auto shared = this->settings(other);
        shared && shared->discountRatePercent != settings.discountRatePercent) {
        shared->discountRatePercent = settings.discountRatePercent;
        defaults.setString(key(other), nlohmann::json(*shared).dump());
    }
}
