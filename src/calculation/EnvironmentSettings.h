#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>

#include "platform/Decoded.h"

// The environmental view's inputs as the person left them: the published study they started
// from and every input, as that study's preset gave it or as edited since. One record for
// both scenarios: it describes the scopes and the site, not a mix. Masses in kg; emissions in
// kg CO2e.
struct EnvironmentSettings {
    // The study whose figures the inputs started from.
    enum class Preset { davis2018, thone2024 };

    // What one use of a reusable scope adds up to.
    struct ReusableScope {
        double mass = 0;
        double manufacturingFactor = 0;  // kg CO2e per kg of scope
        double usesPerLife = 0;
        double reprocessingKwh = 0;  // one reprocessing cycle's electricity
        double consumables = 0;      // per reprocessing cycle
        double emissionsPerRepair = 0;
        double usesBetweenRepairs = 0;
        double otherPerUse = 0;
        double wastePerCycle = 0;  // kg left by one reprocessing cycle

        bool operator==(const ReusableScope&) const = default;
    };
    // What one single-use scope adds up to.
    struct SingleUseScope {
        double mass = 0;
        double manufacturingFactor = 0;  // kg CO2e per kg of scope
        double disposalPerUse = 0;
        double otherPerUse = 0;
        double packagingMass = 0;  // kg thrown away with it

        bool operator==(const SingleUseScope&) const = default;
    };

    Preset preset = Preset::davis2018;
    double gridFactor = 0;  // kg CO2e per kWh of the site's electricity
    // The maker's digital scope, its fibre scope, the competitor's reusable scope.
    std::array<ReusableScope, 3> reusable{};
    // The maker's single-use scope, the competitor's.
    std::array<SingleUseScope, 2> singleUse{};

    bool operator==(const EnvironmentSettings&) const = default;
};

// Keys "preset" (its code, "davis-2018"), "gridFactor", and one object per scope ("digital",
// "fibre", "competitorReusable", "velmoraSingleUse", "competitorSingleUse") with a key per
// input, all required when reading. A value out of range still decodes: the footprint refuses
// it with its reason. A figure that is not finite is written as null and so does not decode.
void to_json(nlohmann::json& out, const EnvironmentSettings& settings);
Decoded<EnvironmentSettings> decodeEnvironmentSettings(const nlohmann::json& source);
