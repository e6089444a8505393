#include "calculation/Environment.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <variant>

#include "NamedCase.h"
#include "WorkedExampleFigures.h"
#include "calculation/EnvironmentPreset.h"

using Preset = EnvironmentSettings::Preset;

namespace {

// "To 0.001 kg": within half a gram of the published figure.
constexpr double toTheGram = 0.0005;

// A scenario's shares: digital, fibre, competitor reusable; the maker's single use, the
// competitor's.
struct Mix {
    std::array<double, 3> reusable;
    std::array<double, 2> singleUse;
};

constexpr Mix allDigital{{100, 0, 0}, {0, 0}};
constexpr Mix allMakersSingleUse{{0, 0, 0}, {100, 0}};

// 20 cases a month, 240 a year.
EnvironmentInputs mix(const EnvironmentSettings& settings, const Mix& shares) {
    EnvironmentInputs inputs;
    inputs.reusableShares = shares.reusable;
    inputs.singleUseShares = shares.singleUse;
    inputs.casesPerMonth = 20;
    inputs.monthsInYear = 12;
    inputs.settings = settings;
    return inputs;
}

}  // namespace

// A preset's own inputs give its study's totals per procedure: each reusable scope alone its
// reusable figure, each single-use scope alone its single-use one, whichever of the maker's or
// the competitor's scopes it is. The waste is the scope's mass, over its uses per life when
// reusable.
struct PublishedTotalCase {
    const char* rule;
    Preset preset;
    double reusable;
    double singleUse;
    double reusableWaste;
};

class PresetReproducesItsStudy : public testing::TestWithParam<PublishedTotalCase> {};

TEST_P(PresetReproducesItsStudy, EachScopeAloneToTheGram) {
    const auto& row = GetParam();
    const struct {
        const char* scope;
        Mix shares;
        double co2e;
        double waste;
    } scopes[] = {
        {"digital", allDigital, row.reusable, row.reusableWaste},
        {"fibre", {{0, 100, 0}, {0, 0}}, row.reusable, row.reusableWaste},
        {"competitor reusable", {{0, 0, 100}, {0, 0}}, row.reusable, row.reusableWaste},
        {"maker's single use", allMakersSingleUse, row.singleUse, 0.3},
        {"competitor single use", {{0, 0, 0}, {0, 100}}, row.singleUse, 0.3},
    };
    for (const auto& scope : scopes) {
        SCOPED_TRACE(scope.scope);
        const auto footprint =
            Environment::footprint(mix(EnvironmentPreset::settings(row.preset), scope.shares));
        ASSERT_TRUE(footprint) << Environment::code(footprint.error());
        EXPECT_NEAR(footprint->figures.co2ePerProcedure, scope.co2e, toTheGram);
        EXPECT_NEAR(footprint->figures.wastePerProcedure, scope.waste, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Published, PresetReproducesItsStudy,
    testing::Values(
        // 4.47 kg CO2 per case reusable, 4.43 single use; 1 kg over 180 uses, 0.3 kg.
        PublishedTotalCase{"Davis2018", Preset::davis2018, 4.47, 4.43, 1.0 / 180},
        // 1.24 kg CO2e per use reusable, 4.93 single use; the masses assumed, 1 kg over 133.
        PublishedTotalCase{"Thone2024", Preset::thone2024, 1.24, 4.93, 1.0 / 133}),
    NamedCase());

// A Davis mix of 50 % digital, 20 % fibre and 30 % the maker's single use: per procedure
// 0.7 × 4.47 + 0.3 × 4.43 = 4.458 kg CO2e and 0.7 / 180 + 0.3 × 0.3 = 0.093888... kg of
// waste. Over a year of 20 cases a month: 240 × 4.458 = 1069.92 kg, three years 3209.76;
// waste 22.5333... kg, three years 67.6. The study's manufacturing is itemised (0.3 × 11.49 =
// 3.447 single use, 11.49 / 180 reusable), the rest is "other".
TEST(Environment, PresetMixWeightedByItsSharesOverAYearAndThreeYears) {
    const auto footprint = Environment::footprint(
        mix(EnvironmentPreset::settings(Preset::davis2018), {{50, 20, 0}, {30, 0}}));
    ASSERT_TRUE(footprint);
    EXPECT_NEAR(footprint->figures.co2ePerProcedure, 4.458, 1e-12);
    EXPECT_NEAR(footprint->figures.wastePerProcedure, 0.7 / 180 + 0.09, 1e-12);
    EXPECT_EQ(footprint->proceduresPerYear, 240);
    EXPECT_NEAR(footprint->figures.co2ePerYear, 1069.92, 1e-9);
    EXPECT_NEAR(footprint->figures.co2eOverThreeYears, 3209.76, 1e-9);
    EXPECT_NEAR(footprint->figures.wastePerYear, 22.533333333333333, 1e-9);
    EXPECT_NEAR(footprint->figures.wasteOverThreeYears, 67.6, 1e-9);
    EXPECT_NEAR(footprint->carbon.manufacturing, 0.7 * 11.49 / 180 + 0.3 * 3.447, 1e-12);
    EXPECT_NEAR(footprint->carbon.other, 4.458 - footprint->carbon.manufacturing, 1e-12);
    EXPECT_EQ(footprint->carbon.reprocessingEnergy + footprint->carbon.consumables +
                  footprint->carbon.repairs + footprint->carbon.disposal,
              0);
}

namespace {

// Figures chosen by hand, every input other than 0. Per use:
// - digital: 1 kg × 10 / 100 = 0.1, 2 kWh × 0.5 = 1, consumables 0.2, 5 per repair every
//   10 uses = 0.5, other 0.3: 2.1; waste 1 / 100 + 0.05 = 0.06;
// - fibre: 0.5 × 12 / 50 = 0.12, 1 × 0.5 = 0.5, 0.1, 4 / 20 = 0.2, other 0: 0.92; waste
//   0.5 / 50 + 0.02 = 0.03;
// - competitor reusable: 0.8 × 10 / 80 = 0.1, 1, 0.2, no repairs: 1.3; waste 0.06;
// - maker's single use: 0.25 × 12 = 3, disposal 0.4, other 0.1: 3.5; waste 0.25 + 0.15 = 0.4;
// - competitor's single use: 0.3 × 10 = 3, disposal 0.5: 3.5; waste 0.3 + 0.2 = 0.5.
EnvironmentSettings handWorked() {
    EnvironmentSettings settings;
    settings.gridFactor = 0.5;
    settings.reusable = {{
        {1, 10, 100, 2, 0.2, 5, 10, 0.3, 0.05},
        {0.5, 12, 50, 1, 0.1, 4, 20, 0, 0.02},
        {0.8, 10, 80, 2, 0.2, 0, 0, 0, 0.05},
    }};
    settings.singleUse = {{{0.25, 12, 0.4, 0.1, 0.15}, {0.3, 10, 0.5, 0, 0.2}}};
    return settings;
}

// Digital 50 %, fibre 30 %, the maker's single use 20 %; 20 cases a month, 240 a year:
// 0.5 × 2.1 + 0.3 × 0.92 + 0.2 × 3.5 = 2.026 kg CO2e and 0.5 × 0.06 + 0.3 × 0.03 + 0.2 × 0.4 =
// 0.119 kg of waste per procedure.
EnvironmentInputs example() {
    return mix(handWorked(), {{50, 30, 0}, {20, 0}});
}

}  // namespace

struct FootprintFigures {
    double co2ePerProcedure;
    double wastePerProcedure;
    double co2ePerYear;
    double co2eOverThreeYears;
    double wasteOverThreeYears;
};

struct FootprintCase {
    const char* rule;
    std::function<void(EnvironmentInputs&)> change;
    std::variant<FootprintFigures, Environment::Refusal> expected;
};

class EnvironmentFootprintTest : public testing::TestWithParam<FootprintCase> {};

TEST_P(EnvironmentFootprintTest, FiguresWorkedByHand) {
    EnvironmentInputs inputs = example();
    GetParam().change(inputs);
    const auto footprint = Environment::footprint(inputs);
    if (const auto* refusal = std::get_if<Environment::Refusal>(&GetParam().expected)) {
        ASSERT_FALSE(footprint) << footprint->figures.co2ePerProcedure;
        EXPECT_EQ(Environment::code(footprint.error()), Environment::code(*refusal));
        return;
    }
    ASSERT_TRUE(footprint) << Environment::code(footprint.error());
    const auto& expected = std::get<FootprintFigures>(GetParam().expected);
    const auto& figures = footprint->figures;
    EXPECT_NEAR(figures.co2ePerProcedure, expected.co2ePerProcedure, 1e-12);
    EXPECT_NEAR(figures.wastePerProcedure, expected.wastePerProcedure, 1e-12);
    EXPECT_NEAR(figures.co2ePerYear, expected.co2ePerYear, 1e-9);
    EXPECT_NEAR(figures.co2eOverThreeYears, expected.co2eOverThreeYears, 1e-9);
    EXPECT_NEAR(figures.wasteOverThreeYears, expected.wasteOverThreeYears, 1e-9);
    EXPECT_NEAR(footprint->carbon.total(), figures.co2ePerProcedure, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    HandWorked, EnvironmentFootprintTest,
    testing::Values(
        FootprintCase{"EachScopeWeightedByItsShare", [](EnvironmentInputs&) {},
                      FootprintFigures{2.026, 0.119, 486.24, 1458.72, 85.68}},
        // 7 cases a month, 84 a year: nothing is truncated.
        FootprintCase{"YearAndThreeYearsAreNotTruncated",
                      [](EnvironmentInputs& in) { in.casesPerMonth = 7; },
                      FootprintFigures{2.026, 0.119, 170.184, 510.552, 29.988}},
        // Competitor reusable 60 %, competitor single use 40 %: 0.6 × 1.3 + 0.4 × 3.5 = 2.18;
        // waste 0.6 × 0.06 + 0.4 × 0.5 = 0.236.
        FootprintCase{"CompetitorScopesCountTheirOwnFigures",
                      [](EnvironmentInputs& in) {
                          in.reusableShares = {0, 0, 60};
                          in.singleUseShares = {0, 40};
                      },
                      FootprintFigures{2.18, 0.236, 523.2, 1569.6, 169.92}},
        // Reprocessing energy, 0.5 × 1 + 0.3 × 0.5 = 0.65, drops out: 1.376.
        FootprintCase{"GridFactorOfZeroCountsNoReprocessingEnergy",
                      [](EnvironmentInputs& in) { in.settings.gridFactor = 0; },
                      FootprintFigures{1.376, 0.119, 330.24, 990.72, 85.68}},
        // The digital scope's 0.5 of repairs per use drop out: 2.026 − 0.25 = 1.776.
        FootprintCase{"NoEmissionsPerRepairCountNoRepairsWhateverTheInterval",
                      [](EnvironmentInputs& in) {
                          in.settings.reusable[0].emissionsPerRepair = 0;
                          in.settings.reusable[0].usesBetweenRepairs = 0;
                      },
                      FootprintFigures{1.776, 0.119, 426.24, 1278.72, 85.68}},
        FootprintCase{"ScopeWithoutAShareWeighsNothingWhateverItsFigures",
                      [](EnvironmentInputs& in) {
                          in.settings.reusable[2] = {
                              -1, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 5, 0, 0, 0};
                          in.settings.singleUse[1].mass = std::numeric_limits<double>::infinity();
                      },
                      FootprintFigures{2.026, 0.119, 486.24, 1458.72, 85.68}},
        FootprintCase{"ZeroCasesAreRefused", [](EnvironmentInputs& in) { in.casesPerMonth = 0; },
                      Environment::Refusal::noCases},
        FootprintCase{"NegativeMassIsRefused",
                      [](EnvironmentInputs& in) { in.settings.reusable[0].mass = -1; },
                      Environment::Refusal::negativeInput},
        FootprintCase{"NegativeOtherPerUseIsRefused",
                      [](EnvironmentInputs& in) { in.settings.singleUse[0].otherPerUse = -0.01; },
                      Environment::Refusal::negativeInput},
        // The grid is the site's: refused even where no reusable scope is used.
        FootprintCase{"NegativeGridFactorIsRefusedWithoutReusableScopes",
                      [](EnvironmentInputs& in) {
                          in.reusableShares = {0, 0, 0};
                          in.singleUseShares = {100, 0};
                          in.settings.gridFactor = -0.1;
                      },
                      Environment::Refusal::negativeInput},
        FootprintCase{"InputThatIsNoNumberIsRefused",
                      [](EnvironmentInputs& in) {
                          in.settings.reusable[1].consumables =
                              std::numeric_limits<double>::quiet_NaN();
                      },
                      Environment::Refusal::notFinite},
        // Endless uses would make the scope's manufacturing 0 rather than be refused.
        FootprintCase{"InfiniteUsesPerLifeAreRefused",
                      [](EnvironmentInputs& in) {
                          in.settings.reusable[0].usesPerLife =
                              std::numeric_limits<double>::infinity();
                      },
                      Environment::Refusal::notFinite},
        FootprintCase{"ZeroUsesPerLifeAreRefused",
                      [](EnvironmentInputs& in) { in.settings.reusable[1].usesPerLife = 0; },
                      Environment::Refusal::noUsesPerLife},
        // Even with nothing to manufacture, a scope lasts at least some uses.
        FootprintCase{"ZeroUsesPerLifeOfAWeightlessScopeAreRefused",
                      [](EnvironmentInputs& in) {
                          in.settings.reusable[0].mass = 0;
                          in.settings.reusable[0].usesPerLife = 0;
                      },
                      Environment::Refusal::noUsesPerLife},
        FootprintCase{"RepairEmissionsWithoutAnIntervalAreRefused",
                      [](EnvironmentInputs& in) { in.settings.reusable[0].usesBetweenRepairs = 0; },
                      Environment::Refusal::noRepairInterval},
        // 0.2 × 1e308 a procedure is finite, 240 of them a year are not.
        FootprintCase{"YearPastADoubleIsRefused",
                      [](EnvironmentInputs& in) { in.settings.singleUse[0].otherPerUse = 1e308; },
                      Environment::Refusal::notFinite}),
    NamedCase());

// Future minus current: below 0 the proposal emits less. Each row starts from a study's
// preset and moves one of the two inputs the published assessments turn on.
struct DifferenceCase {
    const char* rule;
    Preset preset;
    std::function<void(EnvironmentSettings&)> change;
    Mix current;
    Mix future;
    double co2ePerProcedure;
};

class EnvironmentDifferenceTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(EnvironmentDifferenceTest, SignSaysWhichScenarioEmitsLess) {
    const auto& row = GetParam();
    EnvironmentSettings settings = EnvironmentPreset::settings(row.preset);
    row.change(settings);
    const auto current = Environment::footprint(mix(settings, row.current));
    const auto future = Environment::footprint(mix(settings, row.future));
    ASSERT_TRUE(current && future);
    const auto difference = Environment::difference(*current, *future);
    EXPECT_NEAR(difference.co2ePerProcedure, row.co2ePerProcedure, 1e-9);
    // 240 procedures a year, three years.
    EXPECT_NEAR(difference.co2ePerYear, 240 * row.co2ePerProcedure, 1e-6);
    EXPECT_NEAR(difference.co2eOverThreeYears, 720 * row.co2ePerProcedure, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    GridAndUsesPerLife, EnvironmentDifferenceTest,
    testing::Values(
        // From all single use (4.93) to all reusable (1.24).
        DifferenceCase{"ThoneReusableProposalEmitsLess", Preset::thone2024,
                       [](EnvironmentSettings&) {}, allMakersSingleUse, allDigital, -3.69},
        // 5 kWh a cycle on renewable electricity (grid factor 0) changes nothing.
        DifferenceCase{"RenewableGridKeepsTheReusableProposalAhead", Preset::thone2024,
                       [](EnvironmentSettings& s) {
                           for (auto& scope : s.reusable)
                               scope.reprocessingKwh = 5;
                       },
                       allMakersSingleUse, allDigital, -3.69},
        // On a grid of 0.8 kg CO2e/kWh: 1.24 + 5 × 0.8 = 5.24, 0.31 more than single use.
        DifferenceCase{"CarbonHeavyGridTurnsItAround", Preset::thone2024,
                       [](EnvironmentSettings& s) {
                           s.gridFactor = 0.8;
                           for (auto& scope : s.reusable)
                               scope.reprocessingKwh = 5;
                       },
                       allMakersSingleUse, allDigital, 0.31},
        // 1.24 − 11.49 / 133 + 11.49 / 3 = 4.98360902..., 0.05360902... more than 4.93.
        DifferenceCase{"ThreeUsesPerLifeTurnItAround", Preset::thone2024,
                       [](EnvironmentSettings& s) { s.reusable[0].usesPerLife = 3; },
                       allMakersSingleUse, allDigital, 0.05360902255639122},
        // From all reusable (4.47) to all single use (4.43).
        DifferenceCase{"DavisSingleUseProposalEmitsSlightlyLess", Preset::davis2018,
                       [](EnvironmentSettings&) {}, allDigital, allMakersSingleUse, -0.04},
        // 4.47 − 11.49 / 180 + 11.49 / 1000 = 4.41765666...: single use now emits 0.01234333...
        // more.
        DifferenceCase{"ThousandUsesPerLifeTurnItAround", Preset::davis2018,
                       [](EnvironmentSettings& s) { s.reusable[0].usesPerLife = 1000; }, allDigital,
                       allMakersSingleUse, 0.012343333333333},
        DifferenceCase{"SameMixEmitsTheSame",
                       Preset::davis2018,
                       [](EnvironmentSettings&) {},
                       {{40, 30, 10}, {10, 10}},
                       {{40, 30, 10}, {10, 10}},
                       0}),
    NamedCase());

// The worked examples' mixes as the maker's runs took them (the proposal has no competitor
// scopes), with the hand-worked figures: current 0.4 × 2.1 + 0.3 × 0.92 + 0.1 × 1.3 +
// 0.1 × 3.5 + 0.1 × 3.5 = 1.946; future 0.6 × 2.1 + 0.2 × 0.92 + 0.2 × 3.5 = 2.144; 240
// procedures a year each.
TEST(Environment, InputsFromTheMakersFigures) {
    const auto current = Environment::footprint(
        EnvironmentInputs::of(WorkedExamples::currentFigures(), handWorked()));
    const auto future = Environment::footprint(
        EnvironmentInputs::of(WorkedExamples::futureFigures(), handWorked()));
    ASSERT_TRUE(current && future);
    EXPECT_NEAR(current->figures.co2ePerProcedure, 1.946, 1e-12);
    EXPECT_NEAR(future->figures.co2ePerProcedure, 2.144, 1e-12);
    EXPECT_EQ(current->proceduresPerYear, 240);
    EXPECT_NEAR(Environment::difference(*current, *future).co2ePerYear, 47.52, 1e-9);
    // Waste: current 0.4 × 0.06 + 0.3 × 0.03 + 0.1 × 0.06 + 0.1 × 0.4 + 0.1 × 0.5 = 0.129,
    // future 0.6 × 0.06 + 0.2 × 0.03 + 0.2 × 0.4 = 0.122.
    EXPECT_NEAR(Environment::difference(*current, *future).wastePerProcedure, -0.007, 1e-12);
}
