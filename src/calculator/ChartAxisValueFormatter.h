#pragma once

#include "calculator/BarAxisValueFormatter.h"

// The x-axis labels of the cost-per-procedure chart: "Calculator.Current.Usage" under
// the bar at 0, "Calculator.Future.Usage" under the bar at 1.
class ChartAxisValueFormatter final : public BarAxisValueFormatter {
public:
    static constexpr const char* currentKey = "Calculator.Current.Usage";
    static constexpr const char* futureKey = "Calculator.Future.Usage";

    explicit ChartAxisValueFormatter(const TextLookup& texts)
        : BarAxisValueFormatter(currentKey, futureKey, texts) {}
};
