#pragma once

#include <vector>

// Where a bar chart's value axis ends and where its labelled ticks sit: from 0 to the
// highest bar plus the headroom, ticks at a round step (1, 2, 2.5 or 5 times a power of
// ten; 2.5 only from a step of 2.5 up, never below 0.1, so that a tick never needs two fraction
// digits), at most `labelCount` of them. Without a positive finite bar the axis runs from 0 to 1.
struct ChartYAxisScale {
    static constexpr int labelCount = 8;
    static constexpr double spaceTop = 0.15;

    double minimum = 0;
    double maximum = 1;
    std::vector<double> ticks;

    // Bars that are not finite or not positive raise nothing.
    static ChartYAxisScale forBars(const std::vector<double>& bars);
};
