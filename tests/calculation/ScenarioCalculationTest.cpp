#include "calculation/ScenarioCalculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "WorkedExamples.h"
#include "calculation/UserEditedPriceInput.h"
#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

using K = PriceKey;

using WorkedExamples::currentCost;
using WorkedExamples::expectCost;
using WorkedExamples::futureCost;

const ScenarioInputs& currentExample = WorkedExamples::currentInputs;
const ScenarioInputs& futureExample = WorkedExamples::futureInputs;

// Runs one scenario on a real store and real queues, and waits for its delivery.
class ScenarioCalculationTest : public testing::Test {
protected:
    std::optional<ScenarioCost> calculate(CalculationTab tab, const ScenarioInputs& inputs) {
        return WorkedExamples::calculate(loop, tab, inputs);
    }

    RunLoop loop;
};

// The examples' figures as the user would type them into the forms; exchange and
// transactional prices have no row and still come from the catalogue.
EditPriceDataSource currentForm() {
    return CatalogueFixture::form({{0, 0, "20"},
                                   {0, 1, "30"},
                                   {0, 2, "100"},
                                   {0, 3, "30 000"},
                                   {1, 0, "15"},
                                   {1, 1, "25"},
                                   {1, 2, "50"},
                                   {1, 3, "20000"},
                                   {2, 0, "€900"},
                                   {3, 0, "25"},
                                   {3, 1, "35"},
                                   {3, 3, "25000"},
                                   {4, 0, "800"}});
}

std::vector<CataloguePrice> exchangeAndTransactionalOnly() {
    std::vector<CataloguePrice> kept;
    for (const auto& price : CatalogueFixture::workedExample()) {
        if (price.item == K::exchangeWithContract || price.item == K::exchangeWithoutContract ||
            price.item == K::transactionalCost) {
            kept.push_back(price);
        }
    }
    return kept;
}

}  // namespace

TEST_F(ScenarioCalculationTest, WorkedExamplesFromTheCatalogue) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    expectCost(calculate(CalculationTab::current, currentExample), currentCost);
    expectCost(calculate(CalculationTab::future, futureExample), futureCost);
}

TEST_F(ScenarioCalculationTest, WorkedExamplesFromEditedForms) {
    CatalogueFixture::write(exchangeAndTransactionalOnly());
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"France", true, true, "fr", "€"});
    UserEditedPriceInput(UserDefaults::standard()).setCurrentEditedPrice(currentForm());
    UserEditedPriceInput(UserDefaults::standard())
        .setFutureEditedPrice(CatalogueFixture::futureForm());
    expectCost(calculate(CalculationTab::current, currentExample), currentCost);
    // The edited future capital is half of the maker's two scopes only: 25000, where
    // the catalogue's half includes the competitor's 10000 as well.
    expectCost(calculate(CalculationTab::future, futureExample),
               {25000.0 / 240, 31, 170, (87752.0 - 5000) / 240, 9200.0 / 240});
}

TEST_F(ScenarioCalculationTest, FormOfOneScenarioLeavesTheOtherOnTheCatalogue) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    // A current form that doubles every capital figure.
    UserEditedPriceInput(UserDefaults::standard())
        .setCurrentEditedPrice(CatalogueFixture::form({{0, 0, "20"},
                                                       {0, 1, "30"},
                                                       {0, 2, "100"},
                                                       {0, 3, "60000"},
                                                       {1, 0, "15"},
                                                       {1, 1, "25"},
                                                       {1, 2, "50"},
                                                       {1, 3, "40000"},
                                                       {2, 0, "900"},
                                                       {3, 0, "25"},
                                                       {3, 1, "35"},
                                                       {3, 3, "50000"},
                                                       {4, 0, "800"}}));
    const auto current = calculate(CalculationTab::current, currentExample);
    ASSERT_TRUE(current);
    EXPECT_DOUBLE_EQ(current->avgCapital, 625);
    expectCost(calculate(CalculationTab::future, futureExample), futureCost);
}

namespace {

struct EdgeCase {
    const char* rule;
    std::vector<CataloguePrice> catalogue;
    CalculationTab tab;
    ScenarioInputs inputs;
    ScenarioCost expected;  // NAN: not finite
};

class ScenarioCatalogueEdgeTest : public ScenarioCalculationTest,
                                  public testing::WithParamInterface<EdgeCase> {};

std::vector<EdgeCase> edgeCases() {
    const std::string cur = K::currentUsage, fut = K::futureUsage;
    const std::vector<CataloguePrice> capital = {
        {cur, K::velmora, K::digital, K::currentCapitalCost, "24000"}};
    return {
        {"DuplicateRecordsAddUp",
         {{cur, K::competitor, K::singleUse, K::pricePerScope, "10"},
          {cur, K::competitor, K::singleUse, K::pricePerScope, "2.5"}},
         CalculationTab::current,
         {"", "", "", "", "100", 10, false},
         // 120 cases of 12.5 each; the mtr figures are 0 but no case uses those scopes.
         {0, 0, 12, NAN, NAN}},
        {"ThousandsSeparatorCounts0",
         {{cur, K::competitor, K::singleUse, K::pricePerScope, "1,200"}},
         CalculationTab::current,
         {"", "", "", "", "100", 10, false},
         {0, 0, 0, NAN, NAN}},
        {"APricePastTheRangeOfADoubleIsInfiniteNot0",
         {{cur, K::competitor, K::singleUse, K::pricePerScope, "1e400"},
          {cur, K::velmora, K::digital, K::meanTimeToRepair, "1"},
          {cur, K::velmora, K::fibre, K::meanTimeToRepair, "1"}},
         CalculationTab::current,
         {"", "", "", "", "100", 10, false},
         // The truncated part is shown as 0; the total is not finite.
         {0, 0, 0, NAN, 0}},
        {"APriceTooSmallForADoubleCounts0",
         {{cur, K::competitor, K::singleUse, K::pricePerScope, "1e-400"},
          {cur, K::velmora, K::digital, K::meanTimeToRepair, "1"},
          {cur, K::velmora, K::fibre, K::meanTimeToRepair, "1"}},
         CalculationTab::current,
         {"", "", "", "", "100", 10, false},
         {0, 0, 0, 0, 0}},
        {"CleaningAloneWhenReprocessingIsMissing",
         {{cur, K::velmora, K::digital, K::cleaningCost, "30"},
          {cur, K::velmora, K::digital, K::meanTimeToRepair, "1000000"},
          {cur, K::velmora, K::fibre, K::meanTimeToRepair, "1"}},
         CalculationTab::current,
         {"100", "", "", "", "", 10, false},
         {0, 30, 0, 30, 0}},
        {"AbsentPriceCounts0",
         {{cur, K::velmora, K::digital, K::cleaningCost, std::nullopt},
          {cur, K::velmora, K::digital, K::reprocessingCost, "45"},
          {cur, K::velmora, K::digital, K::meanTimeToRepair, "1000000"},
          {cur, K::velmora, K::fibre, K::meanTimeToRepair, "1"}},
         CalculationTab::current,
         {"100", "", "", "", "", 10, false},
         {0, 45, 0, 45, 0}},
        {"CapitalIsNotScaledByShares",
         capital,
         CalculationTab::current,
         {"", "", "", "", "100", 10, false},
         {200, 0, 0, NAN, NAN}},
        {"TheFutureReadsCurrentUsageExchangePricesByItsOwnSwitch",
         {{fut, K::velmora, K::digital, K::meanTimeToRepair, "120"},
          {fut, K::velmora, K::fibre, K::meanTimeToRepair, "1"},
          {cur, K::velmora, K::digital, K::exchangeWithoutContract, "600"},
          {cur, K::velmora, K::digital, K::exchangeWithContract, "1"},
          {fut, K::velmora, K::digital, K::exchangeWithoutContract, "999"}},
         CalculationTab::future,
         {"100", "", "", "", "", 10, false},
         // 120 cases, one exchange at 600.
         {0, 0, 0, 5, 5}},
        {"SingleUseShareParsedAsADecimal",
         {{fut, K::velmora, K::singleUse, K::pricePerScope, "100"},
          {fut, K::velmora, K::digital, K::meanTimeToRepair, "1"},
          {fut, K::velmora, K::fibre, K::meanTimeToRepair, "1"}},
         CalculationTab::future,
         {"60", "40", "", "50.5", "", 10, false},
         {0, 0, 50, 50.5, 0}},
    };
}

}  // namespace

TEST_P(ScenarioCatalogueEdgeTest, CatalogueEdgeCases) {
    const EdgeCase& c = GetParam();
    CatalogueFixture::clear();
    CatalogueFixture::write(c.catalogue);
    const auto cost = calculate(c.tab, c.inputs);
    ASSERT_TRUE(cost);
    const double got[] = {cost->avgCapital, cost->avgCleaningCost, cost->avgSingleUse, cost->avgCPP,
                          cost->avgServiceCost};
    const double want[] = {c.expected.avgCapital, c.expected.avgCleaningCost,
                           c.expected.avgSingleUse, c.expected.avgCPP, c.expected.avgServiceCost};
    for (size_t i = 0; i < 5; ++i) {
        if (std::isnan(want[i])) {
            EXPECT_FALSE(std::isfinite(got[i])) << "figure " << i;
        } else {
            EXPECT_DOUBLE_EQ(got[i], want[i]) << "figure " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScenarioCalculation, ScenarioCatalogueEdgeTest,
                         testing::ValuesIn(edgeCases()), NamedCase());

TEST_F(ScenarioCalculationTest, ServiceContractSwitchChangesOnlyTheExchangeCost) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    ScenarioInputs withoutContract = currentExample;
    withoutContract.serviceContract = false;
    const auto cost = calculate(CalculationTab::current, withoutContract);
    ASSERT_TRUE(cost);
    // D = 0.96 x 6500 + 1.44 x 5200 = 13728; E = D / 240.
    EXPECT_DOUBLE_EQ(cost->avgServiceCost, 13728.0 / 240);
    EXPECT_DOUBLE_EQ(cost->avgCPP, (75000 + 40800 + 9120 + 13728 + 408.0) / 240);
    EXPECT_DOUBLE_EQ(cost->avgCapital, currentCost.avgCapital);
    EXPECT_DOUBLE_EQ(cost->avgCleaningCost, currentCost.avgCleaningCost);
}

namespace {

struct NoServiceCase {
    const char* rule;
    CalculationTab tab;
    ScenarioInputs inputs;
};

class ScenarioNoServiceTest : public ScenarioCalculationTest,
                              public testing::WithParamInterface<NoServiceCase> {};

const NoServiceCase noServiceCases[] = {
    {"CurrentAllCompetitorReusable",
     CalculationTab::current,
     {"0", "0", "100", "0", "0", 20, true}},
    {"CurrentAllMakerSingleUse", CalculationTab::current, {"0", "0", "0", "100", "0", 20, true}},
    {"CurrentAllCompetitorSingleUse", CalculationTab::current, {"", "", "", "", "100", 20, false}},
    {"FutureAllMakerSingleUse", CalculationTab::future, {"0", "0", "", "100", "", 20, true}},
    {"FutureAllMakerSingleUseNoContract",
     CalculationTab::future,
     {"", "", "", "100", "", 20, false}},
};

}  // namespace

TEST_P(ScenarioNoServiceTest, AllCasesOnAScopeWithoutServiceGiveAServiceCostOfExactlyZero) {
    // The repair intervals are not 0, so no exchange count is 0 / 0.
    CatalogueFixture::clear();
    CatalogueFixture::write(CatalogueFixture::workedExample());
    const auto cost = calculate(GetParam().tab, GetParam().inputs);
    ASSERT_TRUE(cost);
    EXPECT_FALSE(std::isnan(cost->avgServiceCost));
    EXPECT_EQ(cost->avgServiceCost, 0.0);
    EXPECT_TRUE(std::isfinite(cost->avgCPP));
}

INSTANTIATE_TEST_SUITE_P(ScenarioCalculation, ScenarioNoServiceTest,
                         testing::ValuesIn(noServiceCases), NamedCase());

TEST_F(ScenarioCalculationTest, ZeroRepairIntervalGivesFiguresTheScreenShowsAsZero) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    auto form = currentForm();
    form.sections[0].rows[2].value = "0";
    UserEditedPriceInput(UserDefaults::standard()).setCurrentEditedPrice(form);
    const auto cost = calculate(CalculationTab::current, currentExample);
    ASSERT_TRUE(cost);
    EXPECT_FALSE(std::isfinite(cost->avgServiceCost));
    EXPECT_FALSE(std::isfinite(cost->avgCPP));
    EXPECT_EQ(ScenarioCalculation::wholeUnits(cost->avgCPP), 0);
    EXPECT_DOUBLE_EQ(cost->avgCleaningCost, 38);
}

TEST_F(ScenarioCalculationTest, AnEditedFigurePastTheRangeOfADoubleIsInfinite) {
    CatalogueFixture::write(exchangeAndTransactionalOnly());
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"France", true, true, "fr", "€"});
    auto form = currentForm();
    form.sections[0].rows[3].value = "1e400";
    UserEditedPriceInput(UserDefaults::standard()).setCurrentEditedPrice(form);
    const auto cost = calculate(CalculationTab::current, currentExample);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->avgCapital, INFINITY);
    EXPECT_EQ(cost->avgCPP, INFINITY);
    EXPECT_EQ(ScenarioCalculation::wholeUnits(cost->avgCapital), 0);
    // The other parts do not read that row.
    EXPECT_DOUBLE_EQ(cost->avgCleaningCost, currentCost.avgCleaningCost);
    EXPECT_DOUBLE_EQ(cost->avgSingleUse, currentCost.avgSingleUse);
    EXPECT_DOUBLE_EQ(cost->avgServiceCost, currentCost.avgServiceCost);
    // The form keeps the text as typed.
    EXPECT_EQ(UserEditedPriceInput(UserDefaults::standard()).editedPrice(CalculationTab::current),
              form);
}

TEST_F(ScenarioCalculationTest, NothingIsDeliveredWhenTheCallerIsGone) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    bool delivered = false;
    {
        auto caller = std::make_shared<int>(0);
        WorkedExamples::standardCalculation().calculateCurrentScenario(
            currentExample, caller, [&](ScenarioCost) { delivered = true; });
    }
    // The store's queues and the main queue run dry: a delivery would have come by then.
    AppDependencies::standardStore().finishQueuedWork([&] { loop.drain(); });
    EXPECT_FALSE(delivered);
}

namespace {

void expectSameFigures(const ScenarioFigures& actual, const ScenarioFigures& expected) {
    EXPECT_EQ(actual.tab, expected.tab);
    EXPECT_EQ(actual.monthsInYear, 12);
    EXPECT_EQ(actual.capital, expected.capital);
    EXPECT_EQ(actual.cleaning, expected.cleaning);
    EXPECT_EQ(actual.singleUsePrice, expected.singleUsePrice);
    EXPECT_EQ(actual.mtr, expected.mtr);
    EXPECT_EQ(actual.exchange, expected.exchange);
    EXPECT_EQ(actual.transactional, expected.transactional);
}

}  // namespace

// The figures a run delivers are those worked by hand: what break-even and sensitivity
// build on.
TEST_F(ScenarioCalculationTest, DeliversTheFiguresItMultiplied) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    const auto current =
        WorkedExamples::calculateWithFigures(loop, CalculationTab::current, currentExample);
    ASSERT_TRUE(current);
    expectSameFigures(current->second, WorkedExamples::currentFigures());
    expectCost(current->first, currentCost);
    ASSERT_EQ(current->second.prices.size(), 12u);
    EXPECT_EQ(current->second.prices[0].title,
              "VELMORA Reusable / Dodadir AZ / Current Usage / Current Capital Cost + VELMORA "
              "Reusable / Ridiv(O4) / Current Usage / Current Capital Cost + Competitor Reusable "
              "/ Dodadir AZ / Current Usage / Current Capital Cost");
    EXPECT_EQ(current->second.prices[0].value, 75000);
    EXPECT_FALSE(current->second.prices[0].edited);

    const auto future =
        WorkedExamples::calculateWithFigures(loop, CalculationTab::future, futureExample);
    ASSERT_TRUE(future);
    expectSameFigures(future->second, WorkedExamples::futureFigures());
    // Capital, three cleaning figures, one single-use price, six service figures.
    EXPECT_EQ(future->second.prices.size(), 11u);
    // The competitor's cleaning is fetched but carries no weight in the future mix.
    EXPECT_FALSE(future->second.prices[3].used);

    // The list names each figure in the order lookedUp gives, which the tornado relies
    // on; only the future capital is multiplied as half the price listed.
    for (const auto* run : {&current->second, &future->second}) {
        const auto figures = run->lookedUp();
        ASSERT_EQ(figures.size(), run->prices.size());
        for (size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(ScenarioFigures::name(figures[i]));
            const bool halved = run->tab == CalculationTab::future && i == 0;
            EXPECT_EQ(run->figure(figures[i]), run->prices[i].value * (halved ? 0.5 : 1));
        }
    }
}

// Each run also looks up the exchange prices at the switch's other position, for the
// workbook's switch, apart from the figures it multiplies.
TEST_F(ScenarioCalculationTest, ListsTheExchangePricesOfTheOtherContractApart) {
    CatalogueFixture::write(CatalogueFixture::workedExample());
    for (const bool contract : {true, false}) {
        SCOPED_TRACE(contract);
        ScenarioInputs inputs = currentExample;
        inputs.serviceContract = contract;
        const auto run =
            WorkedExamples::calculateWithFigures(loop, CalculationTab::current, inputs);
        ASSERT_TRUE(run);
        const ScenarioFigures& figures = run->second;
        EXPECT_EQ(figures.prices.size(), 12u);
        ASSERT_EQ(figures.otherExchange.size(), 2u);
        const std::array<double, 2> with = {5000, 4000};
        const std::array<double, 2> without = {6500, 5200};
        EXPECT_EQ(figures.exchange, contract ? with : without);
        EXPECT_EQ(figures.otherExchange[0].value, contract ? 6500 : 5000);
        EXPECT_EQ(figures.otherExchange[1].value, contract ? 5200 : 4000);
        EXPECT_NE(figures.otherExchange[0].title.find(contract ? PriceKey::exchangeWithoutContract
                                                               : PriceKey::exchangeWithContract),
                  std::string::npos)
            << figures.otherExchange[0].title;
        EXPECT_TRUE(figures.otherExchange[0].matched);
        EXPECT_FALSE(figures.otherExchange[1].used);
    }
}

TEST_F(ScenarioCalculationTest, EditedFiguresAreListedUnderTheFormsHeadings) {
    CatalogueFixture::write(exchangeAndTransactionalOnly());
    UserEditedPriceInput(UserDefaults::standard()).setCurrentEditedPrice(currentForm());
    const auto current =
        WorkedExamples::calculateWithFigures(loop, CalculationTab::current, currentExample);
    ASSERT_TRUE(current);
    const auto& prices = current->second.prices;
    ASSERT_EQ(prices.size(), 12u);
    EXPECT_TRUE(prices[0].edited);
    EXPECT_EQ(prices[0].value, 75000);
    const auto& form = currentForm();
    EXPECT_EQ(prices[1].title, form.sections[0].title + " / " + form.sections[0].rows[0].heading +
                                   " + " + form.sections[0].title + " / " +
                                   form.sections[0].rows[1].heading);
    // Exchange prices have no row: from the catalogue whatever the form holds.
    EXPECT_FALSE(prices[8].edited);
    EXPECT_EQ(prices[8].value, 5000);
}
