#include "calculator/ChartYAxisScale.h"

#include <cmath>

namespace {

// The labels show at most one fraction digit, so no two ticks may be closer than 0.1.
constexpr double finestStep = 0.1;

double roundStep(double rawStep) {
    if (rawStep <= finestStep) return finestStep;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rawStep)));
    for (const double multiple : {1.0, 2.0, 2.5, 5.0}) {
        const double step = multiple * magnitude;
        if (multiple == 2.5 && step < 2.5) continue;
        if (step >= rawStep) return step;
    }
    return 10.0 * magnitude;
}

}  // namespace

ChartYAxisScale ChartYAxisScale::forBars(const std::vector<double>& bars) {
    double highest = 0;
    for (const double bar : bars) {
        if (std::isfinite(bar) && bar > highest) highest = bar;
    }
    ChartYAxisScale scale;
    double top = highest * (1.0 + spaceTop);
    if (!std::isfinite(top)) top = highest;  // no headroom left below the largest double
    if (top > 0) scale.maximum = top;

    const double step = roundStep((scale.maximum - scale.minimum) / labelCount);
    for (int index = 0; index <= labelCount; ++index) {
        const double tick = scale.minimum + index * step;
        // The tolerance keeps a tick that lands on the maximum but for rounding; a tick
        // past the largest double is infinite and stays out.
        if (!(tick - scale.maximum <= step * 1e-9)) break;
        scale.ticks.push_back(tick);
    }
    return scale;
}
