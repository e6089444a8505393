#pragma once

#include <string>

// Amounts as the screens show them: the selected country's currency text, then the
// figure truncated toward zero and written as a plain integer (no grouping, no
// decimals). A figure that is not finite shows as 0.
class AmountText final {
public:
    static std::string shown(const std::string& currency, double value);
    // The figure alone: "566" for 566.9, "-2" for -2.5, "0" for -0.5 or NaN.
    static std::string wholeNumber(double value);
    // The same figure as a screen reader should say it: "566 euros" in English for "€566".
    static std::string spoken(const std::string& currency, double value,
                              const std::string& languageCode);
};
