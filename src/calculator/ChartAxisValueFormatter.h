#pragma once

#include "calculator/BarAxisValueFormatter.h"
#include "platform/TextKey.h"

// The x-axis labels of the cost-per-procedure chart: "Calculator.Current.Usage" under
// the bar at 0, "Calculator.Future.Usage" under the bar at 1.
class ChartAxisValueFormatter final : public BarAxisValueFormatter {
public:
    static constexpr const char* currentKey = TextKey::calculatorCurrentUsage;
    static constexpr const char* futureKey = TextKey::calculatorFutureUsage;

    explicit ChartAxisValueFormatter(const TextLookup& texts)
        : BarAxisValueFormatter(currentKey, futureKey, texts) {}
};
