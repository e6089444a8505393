#include "calculation/ScenarioFigures.h"

#include <cmath>

#include "calculation/NumberText.h"

namespace {

double casesOfKind(const std::string& share, double annual) {
    return NumberText::decimalOrZero(share) * annual / 100;
}

}  // namespace

ScenarioFigures::Annual ScenarioFigures::annual(double n) const {
    const double nD = casesOfKind(inputs.digitalQN, n);
    const double nF = casesOfKind(inputs.fiber, n);
    const double nCR = casesOfKind(inputs.compititorReuseable, n);
    const double nVS = casesOfKind(inputs.velmoraStoreSingleUse, n);
    Annual year;
    year.cases = n;
    year.capital = capital;
    year.cleaning = nD * cleaning[0] + nF * cleaning[1] + nCR * cleaning[2];
    year.singleUse = nVS * singleUsePrice[0];
    if (tab == CalculationTab::current) {
        year.singleUse = nVS * singleUsePrice[0] +
                         casesOfKind(inputs.compititorSingleUse, n) * singleUsePrice[1];
    }
    // The two exchange counts multiply in different orders; kept as the run has them.
    year.digitalExchanges = (NumberText::decimalOrZero(inputs.digitalQN) * n / 100) / mtr[0];
    year.fibreExchanges = (n * NumberText::decimalOrZero(inputs.fiber) / 100) / mtr[1];
    year.exchangeCost = year.digitalExchanges * exchange[0] + year.fibreExchanges * exchange[1];
    year.transactionalCost =
        year.digitalExchanges * transactional[0] + year.fibreExchanges * transactional[1];
    return year;
}

ScenarioCost ScenarioFigures::cost(double n) const {
    const Annual year = annual(n);
    ScenarioCost result;
    result.avgCapital = year.capital / n;
    result.avgCleaningCost = wholeUnits(year.cleaning / n);
    result.avgSingleUse = wholeUnits(year.singleUse / n);
    result.avgCPP = ((((year.capital + year.singleUse) + year.cleaning) + year.exchangeCost) +
                     year.transactionalCost) /
                    n;
    result.avgServiceCost = year.exchangeCost / n;
    return result;
}

ScenarioFigures ScenarioFigures::withMtrScaled(double factor) const {
    ScenarioFigures scaled = *this;
    for (double& interval : scaled.mtr)
        interval *= factor;
    return scaled;
}

double ScenarioFigures::wholeUnits(double value) {
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}
