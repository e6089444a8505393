#include "calculation/BreakEven.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "NamedCase.h"
#include "WorkedExamples.h"

struct BreakEvenCase {
    const char* rule;
    std::function<void(ScenarioFigures& current, ScenarioFigures& future)> change;
    std::optional<double> expected;
};

namespace {

// Worked by hand from the two examples. Per procedure at c cases a month (N = 12c):
// current 75000 / N + 60888 / 240 = 6250 / c + 253.7, future 30000 / N + 57752 / 240
// = 2500 / c + 240.633...; each row changes one figure and says where the costs meet.

class BreakEvenTest : public testing::TestWithParam<BreakEvenCase> {};

TEST_P(BreakEvenTest, CasesPerMonthWhereBothCostTheSame) {
    ScenarioFigures current = WorkedExamples::currentFigures();
    ScenarioFigures future = WorkedExamples::futureFigures();
    GetParam().change(current, future);
    const auto found = BreakEven::casesPerMonth(current, future);
    if (!GetParam().expected) {
        EXPECT_FALSE(found) << *found;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_NEAR(*found, *GetParam().expected, 1e-6);
    EXPECT_NEAR(current.costPerMonth(*found).avgCPP, future.costPerMonth(*found).avgCPP, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BreakEvenTest,
    testing::Values(
        // 3750 / c + 13.0667 never reaches 0: the future mix is cheaper at every volume.
        BreakEvenCase{"FutureCheaperAtEveryVolumeHasNone",
                      [](ScenarioFigures&, ScenarioFigures&) {}, std::nullopt},
        // Future capital 150000: -6250 / c + 3136 / 240 = 0 at c = 1500000 / 3136.
        BreakEvenCase{"LargerFutureCapitalIsRecoveredAtVolume",
                      [](ScenarioFigures&, ScenarioFigures& future) { future.capital = 150000; },
                      1500000.0 / 3136},
        // Future capital 90680: 15680 / 12 / c = 3136 / 240 at exactly 100.
        BreakEvenCase{"WholeVolumeIsFoundExactly",
                      [](ScenarioFigures&, ScenarioFigures& future) { future.capital = 90680; },
                      100.0},
        // Future capital 240000 would meet at 1052.3 cases, past the range searched.
        BreakEvenCase{"CrossingPastAThousandCasesIsNone",
                      [](ScenarioFigures&, ScenarioFigures& future) { future.capital = 240000; },
                      std::nullopt},
        // Future single use at 1000: 3750 / c = 4064 / 240, so c = 900000 / 4064; the
        // future mix is cheaper below that volume and dearer above it.
        BreakEvenCase{
            "DearerFutureCasesMeetTheCapitalSaving",
            [](ScenarioFigures&, ScenarioFigures& future) { future.singleUsePrice[0] = 1000; },
            900000.0 / 4064},
        // An MTR of 0 makes the current cost infinite at every volume.
        BreakEvenCase{"CostThatIsNotFiniteHasNone",
                      [](ScenarioFigures& current, ScenarioFigures&) { current.mtr[0] = 0; },
                      std::nullopt},
        BreakEvenCase{"SameMixCostsTheSameFromTheFirstCase",
                      [](ScenarioFigures& current, ScenarioFigures& future) { future = current; },
                      1.0}),
    NamedCase());

}  // namespace
