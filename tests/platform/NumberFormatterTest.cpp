#include "platform/NumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

struct FormatCase {
    const char* rule;
    const char* locale;
    int minimumFractionDigits;
    int maximumFractionDigits;
    double value;
    const char* text;
};

// Rows print as their rule, in test output and in ctest names.
void PrintTo(const FormatCase& row, std::ostream* out) {
    *out << row.rule;
}

class NumberFormatting : public testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(NumberFormatting, FollowsTheLocaleBetweenTheFractionDigitLimits) {
    const FormatCase& format = GetParam();
    const NumberFormatter formatter(format.locale, format.minimumFractionDigits,
                                    format.maximumFractionDigits);
    EXPECT_EQ(formatter.string(format.value), format.text);
}

INSTANTIATE_TEST_SUITE_P(
    NumberFormatter, NumberFormatting,
    testing::Values(
        FormatCase{"EnglishSeparators", "en_US", 0, 1, 1234.5, "1,234.5"},
        FormatCase{"GermanSeparators", "de_DE", 0, 1, 1234.5, "1.234,5"},
        FormatCase{"FrenchNarrowSpaceGrouping", "fr_FR", 0, 1, 1234.5, "1\u202F234,5"},
        FormatCase{"BcpFortySevenName", "de-DE", 0, 1, 1234.5, "1.234,5"},
        FormatCase{"PosixNameWithModifier", "de_DE.UTF-8@euro", 0, 1, 1234.5, "1.234,5"},
        FormatCase{"TrailingZerosDroppedDownToTheMinimum", "en_US", 0, 1, 100, "100"},
        FormatCase{"MinimumPadsWithZeros", "en_US", 2, 3, 12.5, "12.50"},
        FormatCase{"MaximumRoundsHalfToEven", "en_US", 0, 0, 2.5, "2"},
        FormatCase{"MaximumBelowMinimumMeansTheMinimum", "en_US", 1, 0, 2, "2.0"},
        FormatCase{"NegativeDigitsMeanNone", "en_US", -3, -1, 2.7, "3"},
        FormatCase{"NotANumber", "en_US", 0, 1, std::numeric_limits<double>::quiet_NaN(), "NaN"},
        FormatCase{"UnknownLocaleStillFormats", "xx_YY", 0, 1, 12.5, "12.5"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.rule); });
