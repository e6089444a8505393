#pragma once

#include <optional>

#include "calculation/ScenarioFigures.h"

// Where both mixes cost the same per procedure, in the units a buyer negotiates in:
// the case volume, the future mix's price of the maker's single-use scope, and the
// procedures per repair (MTR) of the future mix's reusable scopes. Each compares both
// scenarios' average cost per procedure (not truncated) with one figure moved and every
// other price and share held as the runs had them, and returns the first crossing found
// in its range; none when the costs never meet there or are not finite. The price and
// the MTR are terms of the proposal, so only the future scenario's figure moves; today's
// costs stay as they are. No I/O; any thread.
class BreakEven final {
public:
    static constexpr double fewestCases = 1;
    static constexpr double mostCases = 1000;
    static constexpr double fewestProceduresPerRepair = 1;
    static constexpr double mostProceduresPerRepair = 1000;
    // The price is searched from 0 to this many times the price the future run used.
    static constexpr double highestPriceFactor = 5;

    static std::optional<double> casesPerMonth(const ScenarioFigures& current,
                                               const ScenarioFigures& future);
    // The maker's single-use scope price of the future scenario at `casesPerMonth`.
    static std::optional<double> singleUsePrice(const ScenarioFigures& current,
                                                const ScenarioFigures& future,
                                                double casesPerMonth);
    // One repair interval for both of the future scenario's reusable scopes (digital and
    // fibre), at `casesPerMonth`.
    static std::optional<double> proceduresPerRepair(const ScenarioFigures& current,
                                                     const ScenarioFigures& future,
                                                     double casesPerMonth);

    // The future scenario with its single-use price, or both its repair intervals, set
    // to `value`: what the two searches move.
    static ScenarioFigures withSingleUsePrice(ScenarioFigures future, double value);
    static ScenarioFigures withProceduresPerRepair(ScenarioFigures future, double value);
};
