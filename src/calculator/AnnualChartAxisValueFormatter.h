#pragma once

#include "calculator/BarAxisValueFormatter.h"
#include "platform/TextKey.h"

// The x-axis labels of the three-year chart: "Calculator.Current.Cost" under the bar at
// 0, "Calculator.Future.Cost" under the bar at 1.
class AnnualChartAxisValueFormatter final : public BarAxisValueFormatter {
public:
    static constexpr const char* currentKey = TextKey::calculatorCurrentCost;
    static constexpr const char* futureKey = TextKey::calculatorFutureCost;

    explicit AnnualChartAxisValueFormatter(const TextLookup& texts)
        : BarAxisValueFormatter(currentKey, futureKey, texts) {}
};
