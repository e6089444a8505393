#include "calculation/ScenarioComparison.h"

#include <cmath>

namespace {

constexpr double monthsInThreeYears = 36;

}  // namespace

double ScenarioComparison::truncatedCPP(double avgCPP) {
    return std::isfinite(avgCPP) ? std::trunc(avgCPP) : 0.0;
}

std::pair<double, double> ScenarioComparison::threeYearTotals() const {
    const double cases = static_cast<double>(noOfcasesPerMonth);
    return {currentCPP * monthsInThreeYears * cases, futureCPP * monthsInThreeYears * cases};
}
