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

// The two proposal terms searched at 20 cases a month (N = 240), worked by hand from
// the examples: current 135888 / 240 per procedure; future (46952 + 48 p) / 240 with a
// single-use price p, and (78240 + 943680 / m) / 240 with both repair intervals at m.
struct TermCase {
    const char* rule;
    std::function<std::optional<double>(const ScenarioFigures&, const ScenarioFigures&)> search;
    std::function<ScenarioFigures(const ScenarioFigures&, double)> put;
    std::function<void(ScenarioFigures& current, ScenarioFigures& future)> change;
    std::optional<double> expected;
};

class BreakEvenTermTest : public testing::TestWithParam<TermCase> {};

TEST_P(BreakEvenTermTest, FutureTermWhereBothCostTheSame) {
    ScenarioFigures current = WorkedExamples::currentFigures();
    ScenarioFigures future = WorkedExamples::futureFigures();
    GetParam().change(current, future);
    const auto found = GetParam().search(current, future);
    if (!GetParam().expected) {
        EXPECT_FALSE(found) << *found;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_NEAR(*found, *GetParam().expected, 1e-6);
    // Put back into the model, the value makes both scenarios cost the same to the cent.
    EXPECT_NEAR(current.costPerMonth(20).avgCPP,
                GetParam().put(future, *found).costPerMonth(20).avgCPP, 0.01);
}

const auto price = [](const ScenarioFigures& current, const ScenarioFigures& future) {
    return BreakEven::singleUsePrice(current, future, 20);
};
const auto procedures = [](const ScenarioFigures& current, const ScenarioFigures& future) {
    return BreakEven::proceduresPerRepair(current, future, 20);
};
const auto nothing = [](ScenarioFigures&, ScenarioFigures&) {};

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BreakEvenTermTest,
    testing::Values(
        // 48 p = 135888 - 46952, within 0 to 5 × 850.
        TermCase{"SingleUsePriceWithinFiveTimesTheCatalogue", price, BreakEven::withSingleUsePrice,
                 nothing, 88936.0 / 48},
        // A competitor's single use at 10000 lifts today's cost to 356688 / 240: the price
        // would have to reach 6452.8, past 5 × 850.
        TermCase{
            "SingleUsePricePastFiveTimesTheCatalogueIsNone", price, BreakEven::withSingleUsePrice,
            [](ScenarioFigures& current, ScenarioFigures&) { current.singleUsePrice[1] = 10000; },
            std::nullopt},
        // Without single-use cases in the future mix its price carries no weight.
        TermCase{"SingleUsePriceWithoutWeightIsNone", price, BreakEven::withSingleUsePrice,
                 [](ScenarioFigures&, ScenarioFigures& future) {
                     future.inputs.digitalQN = "80";
                     future.inputs.velmoraStoreSingleUse = "0";
                 },
                 std::nullopt},
        // A catalogue price of 0 leaves nothing to search but 0 itself.
        TermCase{"SingleUsePriceOfZeroIsNone", price, BreakEven::withSingleUsePrice,
                 [](ScenarioFigures&, ScenarioFigures& future) { future.singleUsePrice[0] = 0; },
                 std::nullopt},
        // 943680 / m = 135888 - 78240.
        TermCase{"ProceduresPerRepairWithinTheRange", procedures,
                 BreakEven::withProceduresPerRepair, nothing, 943680.0 / 57648},
        // Today's mix without capital costs 60888 / 240, less than the future mix at any
        // repair interval.
        TermCase{"ProceduresPerRepairThatNeverPaysIsNone", procedures,
                 BreakEven::withProceduresPerRepair,
                 [](ScenarioFigures& current, ScenarioFigures&) { current.capital = 0; },
                 std::nullopt},
        // A repair interval of 0 today makes today's cost infinite.
        TermCase{"ProceduresPerRepairAgainstACostNotFiniteIsNone", procedures,
                 BreakEven::withProceduresPerRepair,
                 [](ScenarioFigures& current, ScenarioFigures&) { current.mtr[1] = 0; },
                 std::nullopt}),
    NamedCase());

}  // namespace
