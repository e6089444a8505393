#pragma once

#include <optional>

#include "calculation/ScenarioFigures.h"

// The case volume at which both mixes cost the same per procedure: both scenarios'
// average cost per procedure (not truncated) as functions of the cases per month,
// every price and share held as the runs had them. Searched over 1 to 1,000 cases a
// month, the first crossing found; none when the costs never meet there or are not
// finite. No I/O; any thread.
class BreakEven final {
public:
    static constexpr double fewestCases = 1;
    static constexpr double mostCases = 1000;

    static std::optional<double> casesPerMonth(const ScenarioFigures& current,
                                               const ScenarioFigures& future);
};
