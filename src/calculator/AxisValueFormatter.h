#pragma once

#include <string>

// The axis of a bar chart that asks for a label.
enum class ChartAxis { x, left };

// Gives the label text of a value on a chart axis. The chart asks each time it lays out
// its labels, so a formatter that localises follows the language in use.
class AxisValueFormatter {
public:
    virtual ~AxisValueFormatter() = default;
    virtual std::string stringForValue(double value, ChartAxis axis) const = 0;
};
