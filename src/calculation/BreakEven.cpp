#include "calculation/BreakEven.h"

#include <cmath>

namespace {

// Current minus future cost per procedure at `cases` a month.
double difference(const ScenarioFigures& current, const ScenarioFigures& future, double cases) {
    return current.costPerMonth(cases).avgCPP - future.costPerMonth(cases).avgCPP;
}

// Halves [low, high], across which the difference changes sign, down to the
// precision of a double.
double crossing(const ScenarioFigures& current, const ScenarioFigures& future, double low,
                double atLow, double high) {
    for (int step = 0; step < 64 && high - low > 1e-9; ++step) {
        const double middle = (low + high) / 2;
        const double atMiddle = difference(current, future, middle);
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

}  // namespace

std::optional<double> BreakEven::casesPerMonth(const ScenarioFigures& current,
                                               const ScenarioFigures& future) {
    // Whole volumes first, to find the step the costs cross in; then halving within
    // it. The difference is a capital share over the volume plus a constant, so it
    // crosses at most once, but the search does not rely on that.
    double low = fewestCases;
    double atLow = difference(current, future, low);
    if (atLow == 0) return low;
    for (double high = low + 1; high <= mostCases; low = high, high += 1) {
        const double atHigh = difference(current, future, high);
        if (atHigh == 0) return high;
        const bool crosses =
            std::isfinite(atLow) && std::isfinite(atHigh) && (atLow < 0) != (atHigh < 0);
        if (crosses) return crossing(current, future, low, atLow, high);
        atLow = atHigh;
    }
    return std::nullopt;
}
