#pragma once

#include <cstdint>
#include <optional>

#include "calculator/ChartBars.h"
#include "platform/TextKey.h"

// The data of the calculator screen's two bar charts: the cost per procedure of each
// scenario, and each scenario's cost over three years. A chart has no data before its
// first update (the widget shows its empty state); the first update creates its data set
// and every later one replaces the two entries, leaving the data set's styling alone.
// The widget reads which of the two happened from the update's result. Main thread.
class CharstsViewModel final {
public:
    // The data set's label is empty.
    static constexpr const char* dataSetLabel = "";

    // Captions of the chart area and of the details view, localised by the screen.
    static constexpr const char* costPerProcedureChartKey = TextKey::calculatorCostPerProcedure;
    static constexpr const char* costPerProcedureDetailKey = TextKey::calculatorCalculateButton;
    static constexpr const char* threeYearsSavingChartKey = TextKey::calculator3YearsSavings;
    static constexpr const char* casesPerMonthKey = TextKey::calculatorCasesPerMonth;

    enum class Update { created, replaced };

    // `chartView`: the two costs per procedure as they are.
    Update updateCostPerProcedureChart(double current, double future);
    // `annualChartView`: each cost per procedure × 36 months × cases, in double precision
    // with the case count converted first (ScenarioComparison::threeYearTotals).
    Update updateThreeYearChart(std::int64_t noOfcasesPerMonth, double current, double future);

    const std::optional<ChartBars>& costPerProcedureBars() const { return costPerProcedure; }
    const std::optional<ChartBars>& threeYearBars() const { return threeYear; }
    bool hasCostPerProcedureData() const { return costPerProcedure.has_value(); }
    bool hasThreeYearData() const { return threeYear.has_value(); }
    // The cases per month of the last three-year update; nothing before it.
    std::optional<std::int64_t> noOfcasesPerMonth() const { return cases; }

private:
    static Update replace(std::optional<ChartBars>& chart, ChartBars bars);

    std::optional<ChartBars> costPerProcedure;
    std::optional<ChartBars> threeYear;
    std::optional<std::int64_t> cases;
};
