/*
 * Tests that CharstsViewModel turns a current and a future cost per procedure into two charts of
 * two bars each. The cost-per-procedure chart shows the two costs as given, and the three-year
 * chart shows each cost times 36 months of cases. One parameterised suite checks bar values for
 * whole scenarios. A second test checks that the first update of each chart reports created and
 * later ones report replaced, with each chart tracked separately.
 */
#include "calculator/CharstsViewModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace {

// One scenario: the inputs to both chart updates and the bars each chart should then hold.
struct BarsCase {
    const char* rule;
    double currentCPP;
    double futureCPP;
    std::int64_t noOfcasesPerMonth;
    ChartBars costPerProcedure;
    ChartBars threeYear;
};

// Rows print as their rule, in test output and in ctest names.
void PrintTo(const BarsCase& row, std::ostream* out) {
    *out << row.rule;
}

class ChartsBars : public testing::TestWithParam<BarsCase> {};

}  // namespace

// Both updates run before any check, so the case count read back must be the one given to the
// three-year update.
TEST_P(ChartsBars, AreTheCostsPerProcedureAndThirtySixMonthsOfCases) {
    const BarsCase& expected = GetParam();
    CharstsViewModel charts;
    charts.updateCostPerProcedureChart(expected.currentCPP, expected.futureCPP);
    charts.updateThreeYearChart(expected.noOfcasesPerMonth, expected.currentCPP,
                                expected.futureCPP);
    EXPECT_EQ(charts.costPerProcedureBars(), expected.costPerProcedure);
    EXPECT_EQ(charts.threeYearBars(), expected.threeYear);
    EXPECT_EQ(charts.noOfcasesPerMonth(), expected.noOfcasesPerMonth);
}

// Worked example: 40 cases × 36 months × 120 gives 172800, and × 98 gives 141120. A zero current
// cost yields a zero bar beside a normal one.
INSTANTIATE_TEST_SUITE_P(
    Charts, ChartsBars,
    testing::Values(BarsCase{"WorkedExample", 120, 98, 40, {120, 98}, {172800, 141120}},
                    BarsCase{"ZeroCasesGiveZeroThreeYearBars", 120, 98, 0, {120, 98}, {0, 0}},
                    BarsCase{"RefusedScenarioIsAZeroBar", 0, 98, 40, {0, 98}, {0, 141120}},
                    // 36 × the largest case count overflows 64 bits but not a double.
                    BarsCase{"CasesAreConvertedBeforeMultiplying",
                             1,
                             2,
                             std::numeric_limits<std::int64_t>::max(),
                             {1, 2},
                             {36 * 9223372036854775807.0, 2 * 36 * 9223372036854775807.0}}),
    [](const testing::TestParamInfo<BarsCase>& info) { return std::string(info.param.rule); });

// Starting from an empty view model, each update's return value shows whether that chart already
// had data.
TEST(CharstsViewModel, FirstUpdateOfEachChartCreatesItsDataLaterOnesReplaceIt) {
    CharstsViewModel charts;
    EXPECT_FALSE(charts.hasCostPerProcedureData());
    EXPECT_FALSE(charts.hasThreeYearData());
    // With no three-year update yet, the case count is empty rather than zero.
    EXPECT_EQ(charts.noOfcasesPerMonth(), std::nullopt);

    EXPECT_EQ(charts.updateCostPerProcedureChart(120, 0), CharstsViewModel::Update::created);
    EXPECT_TRUE(charts.hasCostPerProcedureData());
    EXPECT_FALSE(charts.hasThreeYearData());  // each chart has data of its own

    EXPECT_EQ(charts.updateThreeYearChart(40, 120, 0), CharstsViewModel::Update::created);
    EXPECT_EQ(charts.updateCostPerProcedureChart(120, 98), CharstsViewModel::Update::replaced);
    EXPECT_EQ(charts.updateThreeYearChart(10, 120, 98), CharstsViewModel::Update::replaced);
    EXPECT_EQ(charts.costPerProcedureBars(), (ChartBars{120, 98}));
    // The replacing update with 10 cases fully overwrites the earlier 40: 10 × 36 × 120 = 43200
    // and 10 × 36 × 98 = 35280.
    EXPECT_EQ(charts.threeYearBars(), (ChartBars{43200, 35280}));
}
