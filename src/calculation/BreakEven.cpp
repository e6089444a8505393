#include "calculation/BreakEven.h"

#include <cmath>
#include <functional>

namespace {

// Current minus future cost per procedure as a function of the figure searched.
using Difference = std::function<double(double)>;

// Halves [low, high], across which the difference changes sign, down to the
// precision of a double.
double crossing(const Difference& difference, double low, double atLow, double high) {
    for (int step = 0; step < 200 && high - low > 1e-9; ++step) {
        const double middle = (low + high) / 2;
        const double atMiddle = difference(middle);
        if (atMiddle == 0) return middle;
        if ((atMiddle < 0) == (atLow < 0)) {
            low = middle;
            atLow = atMiddle;
        } else {
            high = middle;
        }
    }
    return (low + high) / 2;
}

// Walks [first, last] in `steps` equal steps to find the one the costs cross in, then
// halves within it. The costs are not assumed to cross only once: the first crossing
// from `first` is the one returned.
std::optional<double> firstCrossing(const Difference& difference, double first, double last,
                                    int steps) {
    double low = first;
    double atLow = difference(low);
    if (atLow == 0) return low;
    for (int i = 1; i <= steps && last > first; ++i) {
        const double high = i == steps ? last : first + (last - first) * i / steps;
        const double atHigh = difference(high);
        if (atHigh == 0) return high;
        const bool crosses =
            std::isfinite(atLow) && std::isfinite(atHigh) && (atLow < 0) != (atHigh < 0);
        if (crosses) return crossing(difference, low, atLow, high);
        low = high;
        atLow = atHigh;
    }
    return std::nullopt;
}

// Whole steps over 1 to 1,000 cases or procedures; a thousand steps over a price range.
constexpr int searchSteps = 999;

}  // namespace

std::optional<double> BreakEven::casesPerMonth(const ScenarioFigures& current,
                                               const ScenarioFigures& future) {
    // The difference is a capital share over the volume plus a constant, so it crosses
    // at most once, but the search does not rely on that.
    const Difference difference = [&](double cases) {
        return current.costPerMonth(cases).avgCPP - future.costPerMonth(cases).avgCPP;
    };
    return firstCrossing(difference, fewestCases, mostCases, searchSteps);
}

std::optional<double> BreakEven::singleUsePrice(const ScenarioFigures& current,
                                                const ScenarioFigures& future,
                                                double casesPerMonth) {
    const double today = current.costPerMonth(casesPerMonth).avgCPP;
    const Difference difference = [&](double price) {
        return today - withSingleUsePrice(future, price).costPerMonth(casesPerMonth).avgCPP;
    };
    const double highest = highestPriceFactor * future.singleUsePrice[0];
    if (!(highest >= 0) || !std::isfinite(highest)) return std::nullopt;
    return firstCrossing(difference, 0, highest, searchSteps + 1);
}

std::optional<double> BreakEven::proceduresPerRepair(const ScenarioFigures& current,
                                                     const ScenarioFigures& future,
                                                     double casesPerMonth) {
    const double today = current.costPerMonth(casesPerMonth).avgCPP;
    const Difference difference = [&](double procedures) {
        return today -
               withProceduresPerRepair(future, procedures).costPerMonth(casesPerMonth).avgCPP;
    };
    return firstCrossing(difference, fewestProceduresPerRepair, mostProceduresPerRepair,
                         searchSteps);
}

ScenarioFigures BreakEven::withSingleUsePrice(ScenarioFigures future, double value) {
    future.singleUsePrice[0] = value;
    return future;
}

ScenarioFigures BreakEven::withProceduresPerRepair(ScenarioFigures future, double value) {
    future.mtr = {value, value};
    return future;
}
