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

// What a screen reader says for a shown amount: the same whole number, then the
// currency's name in the texts' language, singular or plural by that language's rules.
TEST(AmountText, SpokenNamesTheCurrencyInTheLanguage) {
    struct Case {
        const char* rule;
        std::string currency;
        double value;
        std::string language;
        std::string spoken;
    };
    const Case cases[] = {
        {"euro symbol, English plural", "€", 566.9, "en", "566 euros"},
        {"one is singular", "€", 1, "en", "1 euro"},
        {"German", "€", 566, "de", "566 Euro"},
        {"French", "€", 566, "fr", "566 euros"},
        {"Spanish pound", "£", 2, "es", "2 libras esterlinas"},
        {"Australian dollar before the dollar", "A$", 407520, "en", "407520 Australian dollars"},
        {"ISO code as written", "GBP", 3, "en", "3 British pounds"},
        {"unknown text said as written", "Fr.", 5, "en", "5 Fr."},
        {"not a number is 0", "€", std::nan(""), "en", "0 euros"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(AmountText::spoken(c.currency, c.value, c.language), c.spoken);
    }
}
