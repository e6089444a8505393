#include "platform/NumberWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "NamedCase.h"
#include "ProcessLocale.h"

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

struct WriteCase {
    const char* rule;
    const char* language;
    std::function<std::string(const NumberWriter&)> write;
    std::string text;
};

namespace {

class NumberWriting : public testing::TestWithParam<WriteCase> {};

}  // namespace

// Each row runs under every desktop locale and must give the same text: the app's language
// alone decides how a figure reads.
TEST_P(NumberWriting, FollowsTheAppLanguageWhateverTheDesktopLocale) {
    const WriteCase& row = GetParam();
    for (const char* desktop : desktopLocales) {
        SCOPED_TRACE(desktop);
        const ProcessLocale locale(desktop);
        ASSERT_TRUE(locale.installed()) << desktop << " is not installed: run scripts/setup";
        EXPECT_EQ(row.write(NumberWriter(row.language)), row.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NumberWriter, NumberWriting,
    testing::Values(
        WriteCase{"EnglishGroupsAmountsWithCommas", "en",
                  [](auto& w) { return w.amount("€", 136080.9); }, "€136,080"},
        WriteCase{"GermanGroupsAmountsWithPoints", "de",
                  [](auto& w) { return w.amount("€", 136080.9); }, "€136.080"},
        WriteCase{"FrenchGroupsAmountsWithNarrowNoBreakSpaces", "fr",
                  [](auto& w) { return w.amount("€", 136080.9); }, "€136\u202F080"},
        WriteCase{"SpanishGroupsAmountsWithPoints", "es",
                  [](auto& w) { return w.amount("€", 136080.9); }, "€136.080"},
        WriteCase{"AustralianCatalogueCodeIsEnglish", "au",
                  [](auto& w) { return w.amount("A$", 1234567); }, "A$1,234,567"},
        WriteCase{"WholeAmountTruncatesTowardZero", "en",
                  [](auto& w) { return w.amount("€", 1795.99); }, "€1,795"},
        WriteCase{"AmountWithCentsKeepsBothDigits", "en",
                  [](auto& w) { return w.amount("€", 1852.8, 2); }, "€1,852.80"},
        WriteCase{"GermanAmountWithCentsUsesADecimalComma", "de",
                  [](auto& w) { return w.amount("€", 1852.8, 2); }, "€1.852,80"},
        WriteCase{"CurrencyCodeKeptApartByANoBreakSpace", "en",
                  [](auto& w) { return w.amount("CHF", 1234); }, "CHF\u00A01,234"},
        WriteCase{"NegativeAmountHasAMinusSignBeforeTheCurrency", "en",
                  [](auto& w) { return w.amount("€", -1234.7); }, "\u2212€1,234"},
        WriteCase{"AmountThatTruncatesToZeroHasNoSign", "en",
                  [](auto& w) { return w.amount("€", -0.5); }, "€0"},
        WriteCase{"AmountNotFiniteIsZero", "de", [](auto& w) { return w.amount("€", notANumber); },
                  "€0"},
        WriteCase{"EnglishPercentKeepsItsSignOnTheLine", "en",
                  [](auto& w) { return w.percent(33.44); }, "33.4\u00A0%"},
        WriteCase{"GermanPercentUsesADecimalComma", "de", [](auto& w) { return w.percent(33.44); },
                  "33,4\u00A0%"},
        WriteCase{"FrenchPercentUsesADecimalComma", "fr", [](auto& w) { return w.percent(33.44); },
                  "33,4\u00A0%"},
        WriteCase{"SpanishPercentUsesADecimalComma", "es", [](auto& w) { return w.percent(33.44); },
                  "33,4\u00A0%"},
        WriteCase{"WholePercentHasNoFraction", "de", [](auto& w) { return w.percent(25.0); },
                  "25\u00A0%"},
        WriteCase{"GermanDecimalDropsTrailingZeros", "de",
                  [](auto& w) { return w.decimal(8.0, 1); }, "8"},
        WriteCase{"GermanDecimalRoundsToItsPlaces", "de",
                  [](auto& w) { return w.decimal(1500000.0 / 3136, 1); }, "478,3"},
        WriteCase{"FrenchDecimalGroupsItsWholePart", "fr",
                  [](auto& w) { return w.decimal(12345.25, 2); }, "12\u202F345,25"},
        WriteCase{"NegativeDecimalHasAMinusSign", "en", [](auto& w) { return w.decimal(-2.5, 1); },
                  "\u22122.5"},
        WriteCase{"DecimalThatRoundsToZeroHasNoSign", "en",
                  [](auto& w) { return w.decimal(-0.04, 1); }, "0"},
        WriteCase{"DecimalNotFiniteIsZero", "fr",
                  [](auto& w) { return w.decimal(std::numeric_limits<double>::infinity(), 1); },
                  "0"},
        WriteCase{"GermanCountGroupsAThousand", "de", [](auto& w) { return w.count(1000); },
                  "1.000"},
        WriteCase{"SpanishCountLeavesFourDigitsUngrouped", "es",
                  [](auto& w) { return w.count(1000); }, "1000"},
        WriteCase{"SpanishCountGroupsFiveDigits", "es", [](auto& w) { return w.count(10000); },
                  "10.000"},
        WriteCase{"GermanDecimalMarkIsAComma", "de", [](auto& w) { return w.decimalMark(); }, ","},
        WriteCase{"AustralianDecimalMarkIsAPoint", "au", [](auto& w) { return w.decimalMark(); },
                  "."},
        WriteCase{
            "CellNumberKeepsEveryDigitUngrouped", "de",
            [](auto& w) { return NumberWriter::cellNumber(12345.678901234, w.decimalMark()); },
            "12345,678901234"},
        WriteCase{"CellNumberOfAThirdReadsBackTheSame", "en",
                  [](auto& w) { return NumberWriter::cellNumber(-1.0 / 3, w.decimalMark()); },
                  "-0.3333333333333333"},
        WriteCase{"CellNumberNotFiniteIsEmpty", "fr",
                  [](auto&) { return NumberWriter::cellNumber(notANumber); }, ""},
        WriteCase{
            "UnitKeptOnTheLineOfItsFigure", "fr",
            [](auto& w) { return NumberWriter::withUnit(w.decimal(16.4, 1), "interventions"); },
            "16,4\u00A0interventions"}),
    NamedCase{});

TEST(NumberWriter, PlainWholeNumberIsTheSameUnderEveryDesktopLocale) {
    struct Case {
        const char* rule;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"no grouping", 136080.9, "136080"},
        {"negative truncates toward zero", -2.5, "-2"},
        {"minus zero", -0.5, "0"},
        {"not a number", notANumber, "0"},
        {"past the 64-bit range", 1e20, "100000000000000000000"},
    };
    for (const char* desktop : desktopLocales) {
        const ProcessLocale locale(desktop);
        ASSERT_TRUE(locale.installed()) << desktop << " is not installed: run scripts/setup";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + ": " + c.rule);
            EXPECT_EQ(NumberWriter::plainWholeNumber(c.value), c.text);
        }
    }
}
