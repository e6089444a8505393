#include "calculation/LifeCycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "WorkedExamples.h"
#include "calculation/PriceKey.h"
#include "calculation/UserEditedPriceInput.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"

// A row's expected outcome: the cost per procedure (exact), the yearly parts, the rounded
// yearly cost and the three-year budget; or the refusal.
struct LifeCycleFigures {
    double costPerProcedure;
    LifeCycleCost::Parts yearly;
    double yearlyCost;
    double threeYearCost;
};

struct LifeCycleCase {
    const char* rule;
    std::function<void(LifeCycleInputs&)> change;
    std::variant<LifeCycleFigures, LifeCycle::Refusal> expected;
};

namespace {

using Scope = LifeCycleInputs::ReusableScope;
using Repairs = LifeCycleInputs::Repairs;

// 20 cases a month, 240 a year. Digital 50 %: capital 36000, cleaning 50, 5000 per
// exchange and 200 transactional every 100 procedures (per use 50 + 50 + 2 = 102). Fibre
// 30 %: capital 24000, cleaning 40, 4000 and 150 every 50 (per use 40 + 80 + 3 = 123).
// The competitor's reusable scope (capital 25000, cleaning 60, no repairs) and its single
// use (800) at 0 %; the maker's single use (900) at 20 %. Contract on, fee 12000;
// equipment 2400; three years, no discount.
// Per use: 0.5 × 102 + 0.3 × 123 + 0.2 × 900 = 51 + 36.9 + 180 = 267.9, 64296 a year.
// Capital: (36000 + 24000) / 3 = 20000 a year; the competitor's, at 0 %, none.
// Year: 20000 + 12000 + 2400 + 64296 = 98696; per procedure 98696 / 240 = 411.2333...
LifeCycleInputs example() {
    LifeCycleInputs inputs;
    inputs.reusable = {
        Scope{50, 36000, 50, Repairs{100, 5000, 200}},
        Scope{30, 24000, 40, Repairs{50, 4000, 150}},
        Scope{0, 25000, 60, std::nullopt},
    };
    inputs.singleUse = {{20, 900}, {0, 800}};
    inputs.casesPerMonth = 20;
    inputs.monthsInYear = 12;
    inputs.serviceContract = true;
    inputs.settings = {3, 12000, 2400, 0};
    return inputs;
}

void expectFigures(const LifeCycleCost& cost, const LifeCycleFigures& expected) {
    EXPECT_NEAR(cost.costPerProcedure, expected.costPerProcedure, 1e-9);
    EXPECT_NEAR(cost.yearly.capital, expected.yearly.capital, 1e-6);
    EXPECT_NEAR(cost.yearly.contract, expected.yearly.contract, 1e-6);
    EXPECT_NEAR(cost.yearly.reprocessingEquipment, expected.yearly.reprocessingEquipment, 1e-6);
    EXPECT_NEAR(cost.yearly.perUse, expected.yearly.perUse, 1e-6);
    EXPECT_EQ(cost.yearlyCost, expected.yearlyCost);
    EXPECT_EQ(cost.threeYearCost, expected.threeYearCost);
    // The parts per procedure are the yearly ones over the year's procedures.
    const double procedures = expected.yearly.total() / expected.costPerProcedure;
    EXPECT_NEAR(cost.perProcedure.capital * procedures, expected.yearly.capital, 1e-6);
    EXPECT_NEAR(cost.perProcedure.perUse * procedures, expected.yearly.perUse, 1e-6);
}

class LifeCycleTest : public testing::TestWithParam<LifeCycleCase> {};

}  // namespace

TEST_P(LifeCycleTest, FiguresWorkedByHand) {
    LifeCycleInputs inputs = example();
    GetParam().change(inputs);
    const auto cost = LifeCycle::cost(inputs);
    if (const auto* refusal = std::get_if<LifeCycle::Refusal>(&GetParam().expected)) {
        ASSERT_FALSE(cost) << cost->costPerProcedure;
        EXPECT_EQ(LifeCycle::code(cost.error()), LifeCycle::code(*refusal));
        return;
    }
    ASSERT_TRUE(cost) << LifeCycle::code(cost.error());
    expectFigures(*cost, std::get<LifeCycleFigures>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, LifeCycleTest,
    testing::Values(
        LifeCycleCase{"ThreeYearsSpreadEachUsedScopesCapitalEvenly", [](LifeCycleInputs&) {},
                      LifeCycleFigures{98696.0 / 240, {20000, 12000, 2400, 64296}, 98696, 296088}},
        // 60000 in one year: 60000 + 12000 + 2400 + 64296 = 138696, 577.90 a procedure.
        LifeCycleCase{"OneYearChargesTheWholeCapital",
                      [](LifeCycleInputs& in) { in.settings.serviceLifeYears = 1; },
                      LifeCycleFigures{577.9, {60000, 12000, 2400, 64296}, 138696, 416088}},
        // 6000 a year: 84696, 352.90 a procedure.
        LifeCycleCase{"TenYearsChargeATenthEachYear",
                      [](LifeCycleInputs& in) { in.settings.serviceLifeYears = 10; },
                      LifeCycleFigures{352.9, {6000, 12000, 2400, 64296}, 84696, 254088}},
        // 2000 a year: 80696.
        LifeCycleCase{"ThirtyYearsIsTheLongestLife",
                      [](LifeCycleInputs& in) { in.settings.serviceLifeYears = 30; },
                      LifeCycleFigures{80696.0 / 240, {2000, 12000, 2400, 64296}, 80696, 242088}},
        // The switch only drops the fee here; the exchange price it selects is an input.
        LifeCycleCase{"ContractOffCountsNoFee",
                      [](LifeCycleInputs& in) { in.serviceContract = false; },
                      LifeCycleFigures{86696.0 / 240, {20000, 0, 2400, 64296}, 86696, 260088}},
        // 1.035^3 = 1.108717875; 60000 × 0.035 / (1 - 1 / 1.108717875) = 21416.05083...;
        // year 100112.05083..., 417.13354... a procedure; budget 3 × 100112.
        LifeCycleCase{
            "DiscountOfThreeAndAHalfPercentOverThreeYears",
            [](LifeCycleInputs& in) { in.settings.discountRatePercent = 3.5; },
            LifeCycleFigures{
                417.1335451391963, {21416.05083340711, 12000, 2400, 64296}, 100112, 300336}},
        // 1.035^10 = 1.4105987606...; 60000 × 0.120241367867... = 7214.48207...; year
        // 85910.48207..., 357.96034... a procedure.
        LifeCycleCase{
            "DiscountOfThreeAndAHalfPercentOverTenYears",
            [](LifeCycleInputs& in) {
                in.settings.discountRatePercent = 3.5;
                in.settings.serviceLifeYears = 10;
            },
            LifeCycleFigures{
                357.9603419668478, {7214.482072043476, 12000, 2400, 64296}, 85910, 257730}},
        // 0.6 × 900 + 0.4 × 800 = 860 a procedure, 206400 a year; no capital, fee or
        // equipment without a reusable share, and unused scopes' MTR of 0 refuses nothing.
        LifeCycleCase{"AllSingleUseCarriesOnlyItsScopes",
                      [](LifeCycleInputs& in) {
                          for (auto& scope : in.reusable) {
                              scope.share = 0;
                              if (scope.repairs) scope.repairs->proceduresPerRepair = 0;
                          }
                          in.singleUse = {{60, 900}, {40, 800}};
                      },
                      LifeCycleFigures{860, {0, 0, 0, 206400}, 206400, 619200}},
        // Capital 36000 / 3 = 12000, fee 12000, equipment 2400, 102 × 240 = 24480 a year:
        // 50880, 212 a procedure.
        LifeCycleCase{"AllOneReusableScope",
                      [](LifeCycleInputs& in) {
                          in.reusable[0].share = 100;
                          in.reusable[1].share = 0;
                          in.singleUse[0].share = 0;
                      },
                      LifeCycleFigures{212, {12000, 12000, 2400, 24480}, 50880, 152640}},
        // 25000 / 3 = 8333.33... a year, cleaning 60 × 240 = 14400 and no repairs: year
        // 37133.33..., shown 37133, budget 111399.
        LifeCycleCase{"CompetitorReusableHasNoRepairsAndRoundsToWholeUnits",
                      [](LifeCycleInputs& in) {
                          in.reusable[0].share = 0;
                          in.reusable[1].share = 0;
                          in.reusable[2].share = 100;
                          in.singleUse[0].share = 0;
                      },
                      LifeCycleFigures{(25000.0 / 3 + 12000 + 2400 + 14400) / 240,
                                       {25000.0 / 3, 12000, 2400, 14400},
                                       37133,
                                       111399}},
        // Fibre at 0 % with an MTR of 0; digital 50 %, single use 50 %: per use 51 + 450 =
        // 501, 120240 a year; capital 12000; year 146640, 611 a procedure.
        LifeCycleCase{"MtrZeroOnAnUnusedScopeCountsNothing",
                      [](LifeCycleInputs& in) {
                          in.reusable[1].share = 0;
                          in.reusable[1].repairs->proceduresPerRepair = 0;
                          in.singleUse[0].share = 50;
                      },
                      LifeCycleFigures{611, {12000, 12000, 2400, 120240}, 146640, 439920}},
        LifeCycleCase{"MtrZeroOnAUsedScopeIsRefused",
                      [](LifeCycleInputs& in) { in.reusable[0].repairs->proceduresPerRepair = 0; },
                      LifeCycle::Refusal::noRepairInterval},
        LifeCycleCase{"ZeroCasesAreRefused", [](LifeCycleInputs& in) { in.casesPerMonth = 0; },
                      LifeCycle::Refusal::noCases},
        LifeCycleCase{"ServiceLifeOfZeroIsRefused",
                      [](LifeCycleInputs& in) { in.settings.serviceLifeYears = 0; },
                      LifeCycle::Refusal::serviceLifeOutOfRange},
        LifeCycleCase{"ServiceLifePastThirtyIsRefused",
                      [](LifeCycleInputs& in) { in.settings.serviceLifeYears = 31; },
                      LifeCycle::Refusal::serviceLifeOutOfRange},
        LifeCycleCase{"NegativeDiscountRateIsRefused",
                      [](LifeCycleInputs& in) { in.settings.discountRatePercent = -1; },
                      LifeCycle::Refusal::discountRateOutOfRange},
        LifeCycleCase{"DiscountRateThatIsNoNumberIsRefused",
                      [](LifeCycleInputs& in) {
                          in.settings.discountRatePercent =
                              std::numeric_limits<double>::quiet_NaN();
                      },
                      LifeCycle::Refusal::discountRateOutOfRange},
        // A catalogue text of "1e400" reads as an infinite price.
        LifeCycleCase{"InfinitePriceIsRefused",
                      [](LifeCycleInputs& in) {
                          in.singleUse[0].price = std::numeric_limits<double>::infinity();
                      },
                      LifeCycle::Refusal::notFinite},
        // No fee entered: the contract counts nothing (and says so), as with a fee of 0.
        LifeCycleCase{"ContractFeeNotEnteredCountsNone",
                      [](LifeCycleInputs& in) { in.settings.contractFee = std::nullopt; },
                      LifeCycleFigures{86696.0 / 240, {20000, 0, 2400, 64296}, 86696, 260088}},
        LifeCycleCase{"NegativeContractFeeIsRefused",
                      [](LifeCycleInputs& in) { in.settings.contractFee = -12000; },
                      LifeCycle::Refusal::negativeYearlyCost},
        LifeCycleCase{"NegativeEquipmentCostIsRefused",
                      [](LifeCycleInputs& in) { in.settings.equipmentCost = -1; },
                      LifeCycle::Refusal::negativeYearlyCost},
        // Finite a year (1e308 + 84696), but three years of it are past a double's range.
        LifeCycleCase{"EquipmentCostWhoseBudgetIsPastADoubleIsRefused",
                      [](LifeCycleInputs& in) { in.settings.equipmentCost = 1e308; },
                      LifeCycle::Refusal::notFinite},
        LifeCycleCase{"InfiniteContractFeeIsRefused",
                      [](LifeCycleInputs& in) {
                          in.settings.contractFee = std::numeric_limits<double>::infinity();
                      },
                      LifeCycle::Refusal::notFinite},
        // A rate of 1e-13 % is as good as none: 60000 / 3 a year to the cent, where
        // 1 − (1 + r)^−3 in doubles loses every digit of r and gave 22518.
        LifeCycleCase{"TinyDiscountRateChargesAsNone",
                      [](LifeCycleInputs& in) { in.settings.discountRatePercent = 1e-13; },
                      LifeCycleFigures{98696.0 / 240, {20000, 12000, 2400, 64296}, 98696, 296088}},
        // 1e-14 % was refused as a price too large; it is a rate like any other.
        LifeCycleCase{"TinierDiscountRateIsNoPriceTooLarge",
                      [](LifeCycleInputs& in) { in.settings.discountRatePercent = 1e-14; },
                      LifeCycleFigures{98696.0 / 240, {20000, 12000, 2400, 64296}, 98696, 296088}}),
    NamedCase());

// "Not entered" is said only where a fee would have counted: the contract switch on and a
// reusable scope in use.
TEST(LifeCycle, AFeeNotEnteredIsSaidWhereTheContractWouldCount) {
    const struct {
        const char* rule;
        std::function<void(LifeCycleInputs&)> change;
        bool said;
    } cases[] = {
        {"contract on, reusable scopes in use", [](LifeCycleInputs&) {}, true},
        {"contract off", [](LifeCycleInputs& in) { in.serviceContract = false; }, false},
        {"all single use",
         [](LifeCycleInputs& in) {
             for (auto& scope : in.reusable)
                 scope.share = 0;
             in.singleUse[0].share = 100;
         },
         false},
        {"a fee of 0 is a fee entered",
         [](LifeCycleInputs& in) { in.settings.contractFee = 0.0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        LifeCycleInputs inputs = example();
        inputs.settings.contractFee = std::nullopt;
        c.change(inputs);
        const auto cost = LifeCycle::cost(inputs);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->contractFeeNotEntered, c.said);
        EXPECT_EQ(cost->yearly.contract, 0);
    }
}

ScenarioFigures withCapital(ScenarioFigures figures, const std::array<double, 3>& capital) {
    figures.lifeCyclePrices = {
        {"digital", capital[0]}, {"fibre", capital[1]}, {"competitor", capital[2]}, {"fee", 0}};
    return figures;
}

// The worked examples' figures as the maker's runs deliver them, with each scope's whole
// capital price: fee 6000 with the contract on, equipment 1200, three years. The per-use
// part is the maker's (B + C + D + F) / N exactly: current 60888 / 240 = 253.7, future
// 57752 / 240 = 240.633...
TEST(LifeCycle, InputsFromTheMakersFigures) {
    const LifeCycleSettings settings{3, 6000, 1200, 0};
    const auto current = LifeCycle::cost(*LifeCycleInputs::of(
        withCapital(WorkedExamples::currentFigures(), {30000, 20000, 25000}), settings));
    ASSERT_TRUE(current);
    // Every reusable share is above 0: 75000 / 3 = 25000 a year. Year 25000 + 6000 + 1200 +
    // 60888 = 93088.
    expectFigures(*current, {93088.0 / 240, {25000, 6000, 1200, 60888}, 93088, 279264});

    // Not halved, and the competitor's reusable scope has no share in the proposal:
    // (30000 + 20000) / 3 a year. Year 16666.67 + 6000 + 1200 + 57752 = 81618.67.
    const auto future = LifeCycle::cost(*LifeCycleInputs::of(
        withCapital(WorkedExamples::futureFigures(), {30000, 20000, 10000}), settings));
    ASSERT_TRUE(future);
    expectFigures(*future,
                  {(50000.0 / 3 + 64952) / 240, {50000.0 / 3, 6000, 1200, 57752}, 81619, 244857});
}

// Dufossé M, Martel F, Benard L, Petit A. "2SPD-014 Cost study: reusable flexible
// ureteroscopes versus single-use in a healthcare facility". Eur J Hosp Pharm
// 2023;30(Suppl 1):A11 (CHU Amiens-Picardie). Its yearly figures, pre-tax, and the input
// each is entered as:
//
// | source                                               | input                               |
// |------------------------------------------------------|-------------------------------------|
// | 300 uses a year                                      | 25 cases a month × 12 months        |
// | reusable: amortisation 27,813 a year, 3-year life    | capital price 83,439, life 3, 0 %   |
// | reusable: maintenance contract 66,000 a year         | contract on, fee 66,000             |
// | reusable: repairs 20,594 a year                      | exchange price 20,594, MTR 300      |
// | disinfection 12,900 a year                           | cleaning and reprocessing 43 a use  |
// | disinfection equipment: maintenance 4,353 a year,    | reprocessing equipment 6,053 a year |
// |   amortisation 1,700 a year                          |                                     |
// | single use: 615 a unit (184,500 a year)              | single-use price 615, share 100 %   |
// | reusable 133,360 a year (445 a unit); incremental    | what the test checks                |
// |   51,140                                             |                                     |
//
// Costs the view has no input of its own for: the disinfection equipment's maintenance and
// its amortisation share one input (their sum); the repairs are a yearly total in the
// source, entered as one exchange every 300 uses. The source counts no transactional cost
// (entered 0) and no disposal of single-use scopes (the view has none). The figures are
// pre-tax; the view has no tax.
TEST(LifeCycle, PublishedCostStudyReproducedToTheCent) {
    LifeCycleInputs reusable;
    reusable.reusable = {Scope{100, 83439, 43, Repairs{300, 20594, 0}}};
    reusable.casesPerMonth = 25;
    reusable.monthsInYear = 12;
    reusable.serviceContract = true;
    reusable.settings = {3, 66000, 4353 + 1700, 0};
    const auto reusableCost = LifeCycle::cost(reusable);
    ASSERT_TRUE(reusableCost);
    EXPECT_EQ(std::round(reusableCost->costPerProcedure * 100), 44453);
    EXPECT_EQ(reusableCost->yearlyCost, 133360);
    EXPECT_NEAR(reusableCost->yearly.capital, 27813, 1e-9);
    EXPECT_EQ(reusableCost->yearly.contract, 66000);
    EXPECT_EQ(reusableCost->yearly.reprocessingEquipment, 4353 + 1700);
    // Disinfection 12,900 and repairs 20,594.
    EXPECT_NEAR(reusableCost->yearly.perUse, 12900 + 20594, 1e-9);

    LifeCycleInputs singleUse = reusable;
    singleUse.reusable[0].share = 0;
    singleUse.singleUse = {{100, 615}};
    const auto singleUseCost = LifeCycle::cost(singleUse);
    ASSERT_TRUE(singleUseCost);
    EXPECT_EQ(std::round(singleUseCost->costPerProcedure * 100), 61500);
    EXPECT_EQ(singleUseCost->yearlyCost, 184500);
    EXPECT_EQ(singleUseCost->yearlyCost - reusableCost->yearlyCost, 51140);
}

namespace {

// The life-cycle prices a run of the worked example lists: their values, with the fee last.
std::vector<double> lifeCyclePrices(RunLoop& loop, CalculationTab tab) {
    const auto run = WorkedExamples::calculateWithFigures(loop, tab,
                                                          tab == CalculationTab::current
                                                              ? WorkedExamples::currentInputs
                                                              : WorkedExamples::futureInputs);
    std::vector<double> values;
    if (run) {
        for (const auto& price : run->second.lifeCyclePrices)
            values.push_back(price.value);
    }
    return values;
}

}  // namespace

// Each scope's capital on its own and whole, where the maker's run takes one total (and
// halves the proposal's); the form's "Annual Service Cost" is listed last, as reports carry it.
// They are listed apart, so the maker's figures and prices stay as they were.
TEST(LifeCycle, PricesFromTheCatalogueAndTheEditedForm) {
    using K = PriceKey;
    RunLoop loop;
    auto catalogue = CatalogueFixture::workedExample();
    catalogue.push_back({K::currentUsage, K::competitor, K::digital, K::annualServiceCost, "6000"});
    catalogue.push_back({K::futureUsage, K::competitor, K::digital, K::annualServiceCost, "5500"});
    CatalogueFixture::write(catalogue);

    using Prices = std::vector<double>;
    EXPECT_EQ(lifeCyclePrices(loop, CalculationTab::current), (Prices{30000, 20000, 25000, 6000}));
    // The proposal has no competitor scope: its capital is not looked up.
    EXPECT_EQ(lifeCyclePrices(loop, CalculationTab::future), (Prices{30000, 20000, 0, 5500}));

    // The stored future form gives every figure.
    auto form = CatalogueFixture::futureForm();
    form.sections[3].rows[2].value = "7 000";
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(form);
    EXPECT_EQ(lifeCyclePrices(loop, CalculationTab::future), (Prices{30000, 20000, 0, 7000}));
    EXPECT_EQ(lifeCyclePrices(loop, CalculationTab::current), (Prices{30000, 20000, 25000, 6000}));
}

// Which view favours the proposal: a view does when its saving per procedure is above 0.
TEST(LifeCycle, SentenceSaysWhichViewFavoursTheProposal) {
    const struct {
        const char* rule;
        double makersSaving;
        double lifeCycleSaving;
        const char* key;
    } cases[] = {
        {"both save", 201, 12.5, "Calculator.LifeCycle.Favours.Both"},
        {"the maker's alone saves", 201, -220.47, "Calculator.LifeCycle.Favours.MakersOnly"},
        {"the life cycle alone saves", -3, 0.01, "Calculator.LifeCycle.Favours.LifeCycleOnly"},
        {"no saving is no favour", 0, 0, "Calculator.LifeCycle.Favours.Neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LifeCycle::favoursKey(c.makersSaving, c.lifeCycleSaving), c.key);
    }
}
