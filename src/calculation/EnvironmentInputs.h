#pragma once

#include <array>
#include <cstdint>

#include "calculation/EnvironmentSettings.h"
#include "calculation/ScenarioFigures.h"

// Everything one scenario's footprint is made of, as plain numbers: the mix as the maker's
// calculation took it and the environmental view's settings. A plain value; no I/O.
struct EnvironmentInputs {
    // Percent of the cases: the maker's digital scope, its fibre scope, the competitor's
    // reusable scope (none in the proposal), as EnvironmentSettings::reusable.
    std::array<double, 3> reusableShares{};
    // Percent of the cases: the maker's single-use scope, the competitor's (none in the
    // proposal), as EnvironmentSettings::singleUse.
    std::array<double, 2> singleUseShares{};
    std::int64_t casesPerMonth = 0;
    std::int64_t monthsInYear = 12;
    EnvironmentSettings settings;

    // The mix of the scenario `figures` was calculated from.
    static EnvironmentInputs of(const ScenarioFigures& figures,
                                const EnvironmentSettings& settings);

    bool operator==(const EnvironmentInputs&) const = default;
};
