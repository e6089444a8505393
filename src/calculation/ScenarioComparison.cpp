#include "calculation/ScenarioComparison.h"

#include "calculation/ScenarioCalculation.h"

namespace {

constexpr double monthsInThreeYears = 36;

}  // namespace

double ScenarioComparison::truncatedCPP(double avgCPP) {
    return ScenarioCalculation::wholeUnits(avgCPP);
}

std::pair<double, double> ScenarioComparison::threeYearTotals() const {
    const double cases = static_cast<double>(noOfcasesPerMonth);
    return {currentCPP * monthsInThreeYears * cases, futureCPP * monthsInThreeYears * cases};
}
