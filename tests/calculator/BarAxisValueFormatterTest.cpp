#include "calculator/BarAxisValueFormatter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "TestSupport.h"
#include "calculator/AnnualChartAxisValueFormatter.h"
#include "calculator/ChartAxisValueFormatter.h"
#include "session/LocalizationSystem.h"

namespace {

// String tables of our own, so that the expected texts do not follow the translators.
class ChartLabels : public testing::Test {
protected:
    void SetUp() override {
        const auto resources = TestSupport::home() / "resources";
        TestSupport::writeFile(resources / "en.lproj" / "Localizable.strings",
                               R"("Calculator.Current.Usage" = "Current Usage";
"Calculator.Future.Usage" = "Future Usage";
"Calculator.Current.Cost" = "Current Cost";
"Calculator.Future.Cost" = "Future Cost";)");
        TestSupport::writeFile(resources / "de.lproj" / "Localizable.strings",
                               R"("Calculator.Current.Usage" = "Aktuelle Nutzung";
"Calculator.Future.Cost" = "Zukünftige Kosten";)");
        setenv("VELMORA_RESOURCES_DIR", resources.c_str(), 1);
        defaults = std::make_unique<UserDefaults>(TestSupport::home() / "defaults.json");
        localization = std::make_unique<LocalizationSystem>(*defaults);
    }

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LocalizationSystem> localization;
};

struct LabelCase {
    const char* rule;
    double value;
    const char* usage;  // ChartAxisValueFormatter
    const char* cost;   // AnnualChartAxisValueFormatter
};

// Rows print as their rule, in test output and in ctest names.
void PrintTo(const LabelCase& row, std::ostream* out) {
    *out << row.rule;
}

class BarAxisLabels : public ChartLabels, public testing::WithParamInterface<LabelCase> {};

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

TEST_P(BarAxisLabels, NameTheBarAtTheValueWithItsFractionDropped) {
    const LabelCase& label = GetParam();
    EXPECT_EQ(
        ChartAxisValueFormatter(localization->lookup()).stringForValue(label.value, ChartAxis::x),
        label.usage);
    EXPECT_EQ(AnnualChartAxisValueFormatter(localization->lookup())
                  .stringForValue(label.value, ChartAxis::x),
              label.cost);
}

INSTANTIATE_TEST_SUITE_P(
    ChartAxes, BarAxisLabels,
    testing::Values(LabelCase{"ZeroIsTheCurrentBar", 0, "Current Usage", "Current Cost"},
                    LabelCase{"OneIsTheFutureBar", 1, "Future Usage", "Future Cost"},
                    LabelCase{"OnePointSevenIsTheFutureBar", 1.7, "Future Usage", "Future Cost"},
                    LabelCase{"MinusHalfTruncatesToTheCurrentBar", -0.5, "Current Usage",
                              "Current Cost"},
                    LabelCase{"TwoHasNoBar", 2, "", ""}, LabelCase{"MinusOneHasNoBar", -1, "", ""},
                    LabelCase{"NotANumberIsEmpty", notANumber, "", ""},
                    LabelCase{"InfinityIsEmpty", infinity, "", ""},
                    LabelCase{"MinusInfinityIsEmpty", -infinity, "", ""},
                    LabelCase{"TwoToTheSixtyThirdIsPastTheRange", 9223372036854775808.0, "", ""},
                    LabelCase{"BelowTheRangeIsEmpty", -1e19, "", ""},
                    LabelCase{"LowestInt64IsInRangeButNoBar", -9223372036854775808.0, "", ""}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.rule); });

TEST_F(ChartLabels, LabelsAreLocalisedWhenAskedSoTheyFollowTheLanguage) {
    const ChartAxisValueFormatter usage(localization->lookup());
    const AnnualChartAxisValueFormatter cost(localization->lookup());
    EXPECT_EQ(usage.stringForValue(0, ChartAxis::x), "Current Usage");

    localization->setLanguage("de");
    EXPECT_EQ(usage.stringForValue(0, ChartAxis::x), "Aktuelle Nutzung");
    EXPECT_EQ(cost.stringForValue(1, ChartAxis::x), "Zukünftige Kosten");
    // A key the table lacks shows as the key itself, as every text of the system does.
    EXPECT_EQ(usage.stringForValue(1, ChartAxis::x), "Calculator.Future.Usage");
}

TEST(BarAxisValueFormatter, BarIndexKeepsTheWholeInt64Range) {
    EXPECT_EQ(BarAxisValueFormatter::barIndex(-9223372036854775808.0),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(BarAxisValueFormatter::barIndex(9223372036854774784.0),  // the largest below 2^63
              9223372036854774784);
    EXPECT_EQ(BarAxisValueFormatter::barIndex(9223372036854775808.0), std::nullopt);
}
