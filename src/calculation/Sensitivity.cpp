#include "calculation/Sensitivity.h"
#include "platform/TextKey.h"

#include <algorithm>
#include <cmath>

double Sensitivity::saving(const ScenarioFigures& current, const ScenarioFigures& future,
                           double casesPerMonth) {
    return ScenarioFigures::wholeUnits(current.costPerMonth(casesPerMonth).avgCPP) -
           ScenarioFigures::wholeUnits(future.costPerMonth(casesPerMonth).avgCPP);
}

std::vector<Sensitivity::Row> Sensitivity::table(const ScenarioFigures& current,
                                                 const ScenarioFigures& future,
                                                 double casesPerMonth) {
    std::vector<Row> rows;
    for (const double change : changes) {
        rows.push_back({Factor::mtr, change,
                        saving(current.withMtrScaled(1 + change), future.withMtrScaled(1 + change),
                               casesPerMonth)});
    }
    for (const double change : changes) {
        rows.push_back(
            {Factor::casesPerMonth, change, saving(current, future, casesPerMonth * (1 + change))});
    }
    return rows;
}

double Sensitivity::Bar::spread() const {
    const double width = std::fabs(higher - lower);
    return std::isfinite(width) ? width : 0.0;
}

double Sensitivity::exactSaving(const ScenarioFigures& current, const ScenarioFigures& future,
                                double casesPerMonth) {
    return current.costPerMonth(casesPerMonth).avgCPP - future.costPerMonth(casesPerMonth).avgCPP;
}

namespace {

// The figures a run gave weight to, with their titles; none listed when the list does
// not match the figures (a run put together by hand).
struct Weighted {
    ScenarioFigures::Figure figure;
    const UsedPrice* price;
};

std::vector<Weighted> weighted(const ScenarioFigures& figures) {
    const auto lookedUp = figures.lookedUp();
    std::vector<Weighted> out;
    if (figures.prices.size() != lookedUp.size()) return out;
    for (size_t i = 0; i < lookedUp.size(); ++i) {
        if (figures.prices[i].used) out.push_back({lookedUp[i], &figures.prices[i]});
    }
    return out;
}

}  // namespace

std::vector<Sensitivity::Bar> Sensitivity::tornado(const ScenarioFigures& current,
                                                   const ScenarioFigures& future,
                                                   double casesPerMonth) {
    std::vector<Bar> bars;
    bars.push_back({std::nullopt, true, true, "", 0, 0});
    const auto currentFigures = weighted(current);
    for (const auto& entry : currentFigures)
        bars.push_back({entry.figure, true, false, entry.price->title, 0, 0});
    for (const auto& entry : weighted(future)) {
        // The same catalogue item in both runs is one price; edited forms are not
        // catalogue items, whatever their headings say.
        const auto same =
            std::find_if(currentFigures.begin(), currentFigures.end(), [&](const Weighted& today) {
                return today.figure == entry.figure && !today.price->edited &&
                       !entry.price->edited && today.price->title == entry.price->title;
            });
        if (same != currentFigures.end()) {
            bars[1 + static_cast<size_t>(same - currentFigures.begin())].inFuture = true;
        } else {
            bars.push_back({entry.figure, false, true, entry.price->title, 0, 0});
        }
    }
    const auto savingAt = [&](const Bar& bar, double factor) {
        if (!bar.figure) return exactSaving(current, future, casesPerMonth * factor);
        const auto moved = [&](const ScenarioFigures& figures, bool moves) {
            return moves ? figures.withFigureScaled(*bar.figure, factor) : figures;
        };
        return exactSaving(moved(current, bar.inCurrent), moved(future, bar.inFuture),
                           casesPerMonth);
    };
    for (auto& bar : bars) {
        bar.lower = savingAt(bar, 1 - tornadoChange);
        bar.higher = savingAt(bar, 1 + tornadoChange);
    }
    // Spreads equal to a millionth of a currency unit are ties: rounding in the sums
    // must not decide which of two equal inputs comes first.
    const auto key = [](const Bar& bar) { return std::round(bar.spread() * 1e6); };
    std::stable_sort(bars.begin(), bars.end(),
                     [&](const Bar& a, const Bar& b) { return key(a) > key(b); });
    return bars;
}

std::string Sensitivity::barLabel(const Bar& bar,
                                  const std::function<std::string(const std::string& key)>& text) {
    using Figure = ScenarioFigures::Figure;
    if (!bar.figure) return text(TextKey::calculatorSensitivityCases);
    static constexpr std::pair<Figure, const char*> keys[] = {
        {Figure::capital, TextKey::calculatorTornadoCapital},
        {Figure::cleaningDigital, TextKey::calculatorTornadoCleaningDigital},
        {Figure::cleaningFibre, TextKey::calculatorTornadoCleaningFibre},
        {Figure::cleaningCompetitor, TextKey::calculatorTornadoCleaningCompetitor},
        {Figure::singleUseVelmora, TextKey::calculatorTornadoSingleUse},
        {Figure::singleUseCompetitor, TextKey::calculatorTornadoSingleUseCompetitor},
        {Figure::mtrDigital, TextKey::calculatorTornadoMTRDigital},
        {Figure::mtrFibre, TextKey::calculatorTornadoMTRFibre},
        {Figure::exchangeDigital, TextKey::calculatorTornadoExchangeDigital},
        {Figure::exchangeFibre, TextKey::calculatorTornadoExchangeFibre},
        {Figure::transactionalDigital, TextKey::calculatorTornadoTransactionalDigital},
        {Figure::transactionalFibre, TextKey::calculatorTornadoTransactionalFibre},
    };
    std::string label;
    for (const auto& [figure, key] : keys) {
        if (figure == *bar.figure) label = text(key);
    }
    // A price both scenarios share needs no scenario named.
    if (bar.inCurrent != bar.inFuture) {
        label += " (" +
                 text(bar.inCurrent ? TextKey::calculatorCurrentButton
                                    : TextKey::calculatorFutureButton) +
                 ")";
    }
    return label;
}
