#include "calculator/CharstsViewModel.h"

#include "calculation/ScenarioComparison.h"

CharstsViewModel::Update CharstsViewModel::replace(std::optional<ChartBars>& chart,
                                                   ChartBars bars) {
    const Update update = chart ? Update::replaced : Update::created;
    chart = bars;
    return update;
}

CharstsViewModel::Update CharstsViewModel::updateCostPerProcedureChart(double current,
                                                                       double future) {
    return replace(costPerProcedure, {current, future});
}

CharstsViewModel::Update CharstsViewModel::updateThreeYearChart(std::int64_t noOfcasesPerMonth,
                                                                double current, double future) {
    cases = noOfcasesPerMonth;
    const auto [currentTotal, futureTotal] =
        ScenarioComparison{current, future, noOfcasesPerMonth}.threeYearTotals();
    return replace(threeYear, {currentTotal, futureTotal});
}
