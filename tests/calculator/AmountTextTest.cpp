#include "calculator/AmountText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(AmountText, CurrencyThenTheWholeNumberTowardZero) {
    struct Case {
        const char* rule;
        std::string currency;
        double value;
        std::string shown;
    };
    const Case cases[] = {
        {"fraction dropped", "€", 566.9, "€566"},
        {"negative toward zero", "€", -2.5, "€-2"},
        {"negative fraction is 0, not -0", "€", -0.5, "€0"},
        {"no grouping", "A$", 407520, "A$407520"},
        {"no country", "", 44, "44"},
        {"not a number", "€", std::nan(""), "€0"},
        {"infinite", "€", std::numeric_limits<double>::infinity(), "€0"},
        {"past the 64-bit range", "", 1e19, "10000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(AmountText::shown(c.currency, c.value), c.shown);
    }
}
