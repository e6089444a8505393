#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>

TEST(NumberText, DecimalReadsTheWholeTextOrNothing) {
    struct Case {
        const char* rule;
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"integer", "900", 900},
        {"fraction", "12.5", 12.5},
        {"minus sign", "-2.5", -2.5},
        {"plus sign", "+7", 7},
        {"exponent", "1.5e3", 1500},
        {"point first", ".5", 0.5},
        {"point last", "5.", 5},
        {"empty", "", std::nullopt},
        {"leading blank", " 5", std::nullopt},
        {"trailing blank", "5 ", std::nullopt},
        {"thousands separator", "1,200", std::nullopt},
        {"decimal comma", "12,5", std::nullopt},
        {"two signs", "+-5", std::nullopt},
        {"sign alone", "-", std::nullopt},
        {"currency text", "$5", std::nullopt},
        {"infinity word", "inf", std::nullopt},
        {"not a number word", "nan", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"trailing letters", "5abc", std::nullopt},
        {"largest double", "1.7976931348623157e308", DBL_MAX},
        {"past the range of a double is infinite", "1e400", INFINITY},
        {"past the range below is minus infinity", "-1e400", -INFINITY},
        {"digits past the range", std::string(400, '9'), INFINITY},
        {"too small for a double is 0", "1e-400", 0},
        {"too small and negative is 0", "-1e-400", 0},
        {"past the range with trailing letters", "1e400x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NumberText::decimal(c.text), c.value);
    }
}

TEST(NumberText, IntegerTakesNoFractionAndNothingOutOfRange) {
    struct Case {
        const char* rule;
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"plain", "40", 40},
        {"plus sign", "+40", 40},
        {"minus sign", "-10", -10},
        {"fraction", "50.5", std::nullopt},
        {"empty", "", std::nullopt},
        {"blank", " 40", std::nullopt},
        {"largest", "9223372036854775807", INT64_MAX},
        {"past the range", "9223372036854775808", std::nullopt},
        {"exponent", "1e2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NumberText::integer(c.text), c.value);
    }
}

TEST(NumberText, GermanLocaleStillReadsAPointAsTheDecimalMark) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(NumberText::decimal("12.5"), 12.5);
    EXPECT_EQ(NumberText::decimal("12,5"), std::nullopt);
    std::setlocale(LC_ALL, "C");
}
