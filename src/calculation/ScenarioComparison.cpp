#include "calculation/ScenarioComparison.h"

#include "calculation/ScenarioCalculation.h"

double ScenarioComparison::truncatedCPP(double avgCPP) {
    return ScenarioCalculation::wholeUnits(avgCPP);
}

std::pair<double, double> ScenarioComparison::threeYearTotals() const {
    const double cases = static_cast<double>(noOfcasesPerMonth);
    return {currentCPP * monthsInThreeYears * cases, futureCPP * monthsInThreeYears * cases};
}

ScenarioComparison::Savings ScenarioComparison::savings() const {
    const auto [current, future] = threeYearTotals();
    Savings result;
    result.threeYear = current - future;
    result.perProcedure = currentCPP - futureCPP;
    if (currentCPP != 0) result.percent = result.perProcedure / currentCPP * 100;
    return result;
}
