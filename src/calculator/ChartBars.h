#pragma once

// The one data set of a scenario bar chart: its two bar entries, the current scenario's
// at x = 0 and the future scenario's at x = 1.
struct ChartBars {
    double current = 0;
    double future = 0;

    bool operator==(const ChartBars&) const = default;
};
