#include "calculation/EnvironmentDefaults.h"

#include <nlohmann/json.hpp>

#include "calculation/EnvironmentPreset.h"
#include "platform/BoundedJson.h"
#include "platform/Log.h"

bool EnvironmentDefaults::enabled() const {
    return defaults.boolValue(enabledKey).value_or(false);
}

void EnvironmentDefaults::setEnabled(bool on) {
    defaults.setBool(enabledKey, on);
}

EnvironmentSettings EnvironmentDefaults::settings() const {
    const EnvironmentSettings preset =
        EnvironmentPreset::settings(EnvironmentSettings::Preset::davis2018);
    const auto stored = defaults.string(settingsKey);
    if (!stored) return preset;
    const nlohmann::json value = BoundedJson::parse(*stored);
    auto decoded = value.is_discarded()
                       ? Decoded<EnvironmentSettings>(DecodingError{"The data is not valid JSON"})
                       : decodeEnvironmentSettings(value);
    if (!decoded) {
        Log::write(std::string("Environment: the stored settings ") + settingsKey +
                   " cannot be read: " + decoded.error().describe());
        return preset;
    }
    return std::move(decoded).value();
}

void EnvironmentDefaults::setSettings(const EnvironmentSettings& settings) {
    defaults.setString(settingsKey, nlohmann::json(settings).dump());
}
