#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calculator/AxisValueFormatter.h"
#include "platform/TextLookup.h"

// The x-axis labels of a chart with one bar per scenario: the value, its fraction dropped,
// names the bar: 0 the current scenario's key, 1 the future scenario's, each localised
// when asked. Any other value, a value that is not finite and one outside the 64-bit
// integer range have the empty label.
class BarAxisValueFormatter : public AxisValueFormatter {
public:
    std::string stringForValue(double value, ChartAxis axis) const override;

    // The value as a 64-bit integer, fraction dropped; nothing when it is not finite or
    // does not fit.
    static std::optional<std::int64_t> barIndex(double value);

protected:
    BarAxisValueFormatter(const char* currentKey, const char* futureKey, const TextLookup& texts);

private:
    const char* currentKey;
    const char* futureKey;
    TextLookup texts;
};
