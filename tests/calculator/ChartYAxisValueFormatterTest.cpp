#include "calculator/ChartYAxisValueFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "TestSupport.h"
#include "session/UserSelectedCountry.h"

namespace {

struct LabelCase {
    const char* rule;
    const char* locale;
    std::optional<std::string> currency;  // the selected country's; none selected without
    double value;
    const char* label;
};

// Rows print as their rule, in test output and in ctest names.
void PrintTo(const LabelCase& row, std::ostream* out) {
    *out << row.rule;
}

class ValueAxis : public testing::Test {
protected:
    ValueAxis()
        : defaults(TestSupport::home() / "defaults.json"),
          country(std::make_shared<UserSelectedCountry>(defaults)) {}

    void select(const std::string& currency) {
        country->setCountryModel({"Somewhere", true, true, "xx", currency});
    }

    // As the charts make it.
    ChartYAxisValueFormatter chartFormatter(const std::string& locale) const {
        return ChartYAxisValueFormatter(NumberFormatter(locale, 0, 1), country);
    }

    UserDefaults defaults;
    std::shared_ptr<UserSelectedCountry> country;
};

class ValueAxisLabels : public ValueAxis, public testing::WithParamInterface<LabelCase> {};

}  // namespace

TEST_P(ValueAxisLabels, AreTheCurrencyThenTheNumberWithAtMostOneFractionDigit) {
    const LabelCase& label = GetParam();
    if (label.currency) select(*label.currency);
    EXPECT_EQ(chartFormatter(label.locale).stringForValue(label.value, ChartAxis::left),
              label.label);
}

INSTANTIATE_TEST_SUITE_P(
    ChartAxes, ValueAxisLabels,
    testing::Values(
        LabelCase{"NoCountryIsEuro", "en_US", std::nullopt, 12.5, "€12.5"},
        LabelCase{"WholeValueHasNoFraction", "en_US", std::nullopt, 100, "€100"},
        LabelCase{"ZeroIsZero", "en_US", std::nullopt, 0, "€0"},
        LabelCase{"SecondFractionDigitRounds", "en_US", std::nullopt, 12.46, "€12.5"},
        LabelCase{"GroupingOfTheLocale", "en_US", std::nullopt, 172800, "€172,800"},
        LabelCase{"GermanDecimalComma", "de_DE", std::nullopt, 12.5, "€12,5"},
        LabelCase{"GermanGrouping", "de_DE", std::nullopt, 172800, "€172.800"},
        LabelCase{"PosixNameWithCharset", "de_DE.UTF-8", std::nullopt, 12.5, "€12,5"},
        LabelCase{"SelectedCountrysCurrency", "en_AU", std::string("A$"), 12.5, "A$12.5"},
        LabelCase{"CurrencyTextWithoutSeparator", "de_CH", std::string("CHF"), 100, "CHF100"},
        LabelCase{"SelectedCountryWithoutCurrencyHasNone", "en_US", std::string(""), 100, "100"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.rule); });

TEST_F(ValueAxis, CurrencyIsReadWhenALabelIsAskedFor) {
    const ChartYAxisValueFormatter formatter = chartFormatter("en_US");
    EXPECT_EQ(formatter.stringForValue(100, ChartAxis::left), "€100");
    select("£");
    EXPECT_EQ(formatter.stringForValue(100, ChartAxis::left), "£100");
}

TEST_F(ValueAxis, ChartFormIsAFormatterOnly) {
    const ChartYAxisValueFormatter formatter = chartFormatter("en_US");
    EXPECT_FALSE(formatter.block);
    EXPECT_FALSE(formatter.hasAutoDecimals);
    ASSERT_TRUE(formatter.formatter);
    EXPECT_EQ(formatter.formatter->minimumFractionDigits(), 0);
    EXPECT_EQ(formatter.formatter->maximumFractionDigits(), 1);
    EXPECT_EQ(formatter.decimals, std::nullopt);
}

TEST_F(ValueAxis, BlockTextIsReturnedUnchangedWithoutTheCurrency) {
    select("£");
    const ChartYAxisValueFormatter formatter([](double value, ChartAxis axis) {
        return (axis == ChartAxis::left ? "left " : "x ") + std::to_string(int(value));
    });
    EXPECT_EQ(formatter.stringForValue(7.9, ChartAxis::left), "left 7");
    EXPECT_EQ(formatter.stringForValue(3, ChartAxis::x), "x 3");
}

TEST_F(ValueAxis, WithoutAFormatterTheLabelIsTheCurrencyAlone) {
    ChartYAxisValueFormatter formatter = chartFormatter("en_US");
    formatter.formatter.reset();
    EXPECT_EQ(formatter.stringForValue(12.5, ChartAxis::left), "€");
}

TEST_F(ValueAxis, DecimalsFixTheFractionDigitsInTheFormattersLocale) {
    ChartYAxisValueFormatter automatic(2, "de_DE", country);
    EXPECT_TRUE(automatic.hasAutoDecimals);
    EXPECT_EQ(automatic.stringForValue(12.5, ChartAxis::left), "€12,50");

    ChartYAxisValueFormatter given = chartFormatter("de_DE");
    given.decimals = 0;
    EXPECT_EQ(given.stringForValue(12.5, ChartAxis::left), "€12");  // half to even
    EXPECT_EQ(given.stringForValue(13.5, ChartAxis::left), "€14");
}
