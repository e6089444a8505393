#include "calculator/BarAxisValueFormatter.h"

#include <cmath>

BarAxisValueFormatter::BarAxisValueFormatter(const char* currentKey, const char* futureKey,
                                             const TextLookup& texts)
    : currentKey(currentKey), futureKey(futureKey), texts(texts) {}

std::optional<std::int64_t> BarAxisValueFormatter::barIndex(double value) {
    // 2^63 is exact in a double; every double below it and at or above -2^63 fits.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::string BarAxisValueFormatter::stringForValue(double value, ChartAxis) const {
    const std::optional<std::int64_t> index = barIndex(value);
    if (index == 0) return texts.text(currentKey);
    if (index == 1) return texts.text(futureKey);
    return {};
}
