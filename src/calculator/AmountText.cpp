#include "calculator/AmountText.h"

#include <cmath>
#include <cstdio>

#include "platform/CurrencyName.h"

std::string AmountText::shown(const std::string& currency, double value) {
    return currency + wholeNumber(value);
}

std::string AmountText::wholeNumber(double value) {
    const double whole = std::isfinite(value) ? std::trunc(value) : 0.0;
    // Written from the double, so a figure past the 64-bit range still reads as its
    // whole number instead of wrapping; + 0.0 turns -0 into 0.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", whole + 0.0);
    return digits;
}

std::string AmountText::spoken(const std::string& currency, double value,
                               const std::string& languageCode) {
    return CurrencyName::spoken(currency, wholeNumber(value), languageCode);
}
