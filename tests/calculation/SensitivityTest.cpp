#include "calculation/Sensitivity.h"

#include <gtest/gtest.h>

#include "WorkedExamples.h"

namespace {

using Row = Sensitivity::Row;
using Factor = Sensitivity::Factor;

// Worked by hand from the two examples at 20 cases a month (each cost truncated
// before the difference, as shown). Service and transactional amounts scale with
// 1 / MTR: current (124920 + 10968 / m) / 240, future (78240 + 9512 / m) / 240.
// Cases c: current 6250 / c + 253.7, future 2500 / c + 240.633...
TEST(SensitivityTest, WorkedExamplesTable) {
    const auto current = WorkedExamples::currentFigures();
    const auto future = WorkedExamples::futureFigures();
    EXPECT_EQ(Sensitivity::saving(current, future, 20), 566 - 365);
    const std::vector<Row> expected = {
        {Factor::mtr, -0.5, 611 - 405},           {Factor::mtr, -0.25, 581 - 378},
        {Factor::mtr, 0.25, 557 - 357},           {Factor::mtr, 0.5, 550 - 352},
        {Factor::casesPerMonth, -0.5, 878 - 490}, {Factor::casesPerMonth, -0.25, 670 - 407},
        {Factor::casesPerMonth, 0.25, 503 - 340}, {Factor::casesPerMonth, 0.5, 462 - 323},
    };
    EXPECT_EQ(Sensitivity::table(current, future, 20), expected);
}

// A future mix dearer per case than today's loses its saving as the volume grows and
// shows it as a negative saving, not as 0.
TEST(SensitivityTest, ExtraCostStaysNegative) {
    auto current = WorkedExamples::currentFigures();
    auto future = WorkedExamples::futureFigures();
    future.singleUsePrice[0] = 1000;  // 3750 / c - 16.93 per procedure
    const auto rows = Sensitivity::table(current, future, 300);
    // 450 cases: current 267.59, future 276.19.
    EXPECT_EQ(rows.back().factor, Factor::casesPerMonth);
    EXPECT_EQ(rows.back().savingPerProcedure, 267 - 276);
}

}  // namespace

namespace {

using Figure = ScenarioFigures::Figure;

// A run's figures with the list of prices it looked up: each titled after its figure and
// scenario, except the repair exchange prices, which both runs read from one catalogue
// item; a figure has weight where its scope has a share.
ScenarioFigures listed(ScenarioFigures figures, const char* usage) {
    const auto share = [&](Figure which) {
        const auto& in = figures.inputs;
        switch (which) {
            case Figure::cleaningDigital:
            case Figure::mtrDigital:
            case Figure::exchangeDigital:
            case Figure::transactionalDigital:
                return in.digitalQN;
            case Figure::cleaningFibre:
            case Figure::mtrFibre:
            case Figure::exchangeFibre:
            case Figure::transactionalFibre:
                return in.fiber;
            case Figure::cleaningCompetitor:
                return in.compititorReuseable;
            case Figure::singleUseVelmora:
                return in.velmoraStoreSingleUse;
            case Figure::singleUseCompetitor:
                return in.compititorSingleUse;
            case Figure::capital:
                return std::string("100");
        }
        return std::string();
    };
    for (const Figure which : figures.lookedUp()) {
        const bool exchange = which == Figure::exchangeDigital || which == Figure::exchangeFibre;
        const std::string title =
            std::string(ScenarioFigures::name(which)) + (exchange ? "" : std::string(" ") + usage);
        const std::string weight = share(which);
        figures.prices.push_back(
            {title, figures.figure(which), false, !weight.empty() && weight != "0"});
    }
    return figures;
}

// Today: half the cases on the digital scope, half on the competitor's single use, at 20
// a month (N = 240). Per procedure: capital 100, cleaning 20, single use 300, repair
// exchanges 20 and their transactional cost 2: 442. Proposed: all on the digital scope:
// capital 50, cleaning 40, exchanges 20, transactional 2: 112. Each price moved by 25 %
// moves the saving by a quarter of its part; a repair interval moves the 22 of service by
// 22 / 0.75 - 22 / 1.25; the cases per month move both capitals.
ScenarioFigures built(CalculationTab tab, ScenarioInputs inputs, double capital, double mtrDigital,
                      const char* usage) {
    ScenarioFigures figures;
    figures.tab = tab;
    figures.inputs = std::move(inputs);
    figures.capital = capital;
    figures.cleaning = {40, 30, 30};
    figures.singleUsePrice = {700, 600};
    figures.mtr = {mtrDigital, 50};
    figures.exchange = {4000, 3000};
    figures.transactional = {400, 300};
    return listed(figures, usage);
}

ScenarioFigures builtCurrent() {
    return built(CalculationTab::current, {"50", "0", "0", "0", "50", 20, true}, 24000, 100,
                 "today");
}

ScenarioFigures builtFuture() {
    return built(CalculationTab::future, {"100", "0", "", "0", "", 20, true}, 12000, 200,
                 "proposed");
}

TEST(SensitivityTest, TornadoWidestSpreadFirstTiesInInputOrder) {
    const auto bars = Sensitivity::tornado(builtCurrent(), builtFuture(), 20);
    struct Expected {
        std::optional<Figure> figure;
        bool inCurrent;
        bool inFuture;
        double lower;
        double higher;
    };
    const double service = 22 / 0.75 - 22;  // 7.333...
    const std::vector<Expected> expected = {
        {Figure::singleUseCompetitor, true, false, 330 - 75, 330 + 75},
        {Figure::capital, true, false, 330 - 25, 330 + 25},
        // Cases at 15 and 25: capitals 133.33 and 66.67, then 80 and 40.
        {std::nullopt, true, true, 330 + 100.0 / 3 - 50.0 / 3, 330 - 20 + 10},
        {Figure::capital, false, true, 330 + 12.5, 330 - 12.5},
        {Figure::cleaningDigital, false, true, 330 + 10, 330 - 10},
        // Equal spreads, today's first.
        {Figure::mtrDigital, true, false, 330 + service, 330 - 22 + 22 / 1.25},
        {Figure::mtrDigital, false, true, 330 - service, 330 + 22 - 22 / 1.25},
        {Figure::cleaningDigital, true, false, 330 - 5, 330 + 5},
        {Figure::transactionalDigital, true, false, 330 - 0.5, 330 + 0.5},
        {Figure::transactionalDigital, false, true, 330 + 0.5, 330 - 0.5},
        // One catalogue price in both mixes, on the same share of cases: no weight in
        // the difference.
        {Figure::exchangeDigital, true, true, 330, 330},
    };
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i].figure, expected[i].figure);
        EXPECT_EQ(bars[i].inCurrent, expected[i].inCurrent);
        EXPECT_EQ(bars[i].inFuture, expected[i].inFuture);
        EXPECT_NEAR(bars[i].lower, expected[i].lower, 1e-9);
        EXPECT_NEAR(bars[i].higher, expected[i].higher, 1e-9);
    }
    EXPECT_DOUBLE_EQ(Sensitivity::exactSaving(builtCurrent(), builtFuture(), 20), 330);
}

// Edited forms are not catalogue items: a price both forms head alike stays two inputs.
TEST(SensitivityTest, TornadoKeepsEditedPricesOfEachScenarioApart) {
    auto current = builtCurrent();
    auto future = builtFuture();
    for (auto* figures : {&current, &future}) {
        for (auto& price : figures->prices)
            price.edited = true;
    }
    const auto bars = Sensitivity::tornado(current, future, 20);
    const auto exchange = std::count_if(bars.begin(), bars.end(), [](const Sensitivity::Bar& bar) {
        return bar.figure == Figure::exchangeDigital;
    });
    EXPECT_EQ(exchange, 2);
}

}  // namespace
