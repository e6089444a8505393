#include "calculation/ScenarioFigures.h"

#include <cmath>

#include "platform/NumberText.h"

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

std::vector<ScenarioFigures::Figure> ScenarioFigures::lookedUp() const {
    std::vector<Figure> figures;
    for (int at = 0; at <= static_cast<int>(Figure::transactionalFibre); ++at) {
        const auto which = static_cast<Figure>(at);
        if (which == Figure::singleUseCompetitor && tab == CalculationTab::future) continue;
        figures.push_back(which);
    }
    return figures;
}

double& ScenarioFigures::figure(Figure which) {
    switch (which) {
        case Figure::capital:
            return capital;
        case Figure::cleaningDigital:
            return cleaning[0];
        case Figure::cleaningFibre:
            return cleaning[1];
        case Figure::cleaningCompetitor:
            return cleaning[2];
        case Figure::singleUseVelmora:
            return singleUsePrice[0];
        case Figure::singleUseCompetitor:
            return singleUsePrice[1];
        case Figure::mtrDigital:
            return mtr[0];
        case Figure::mtrFibre:
            return mtr[1];
        case Figure::exchangeDigital:
            return exchange[0];
        case Figure::exchangeFibre:
            return exchange[1];
        case Figure::transactionalDigital:
            return transactional[0];
        case Figure::transactionalFibre:
            return transactional[1];
    }
    return capital;
}

ScenarioFigures ScenarioFigures::withFigureScaled(Figure which, double factor) const {
    ScenarioFigures scaled = *this;
    scaled.figure(which) *= factor;
    return scaled;
}

const char* ScenarioFigures::name(Figure which) {
    // In the order of Figure.
    static constexpr const char* names[] = {
        "capital",          "cleaningDigital",     "cleaningFibre",        "cleaningCompetitor",
        "singleUseVelmora", "singleUseCompetitor", "mtrDigital",           "mtrFibre",
        "exchangeDigital",  "exchangeFibre",       "transactionalDigital", "transactionalFibre"};
    return names[static_cast<size_t>(which)];
}

double ScenarioFigures::wholeUnits(double value) {
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}
