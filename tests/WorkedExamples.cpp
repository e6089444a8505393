#include "WorkedExamples.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace WorkedExamples {

const ScenarioInputs currentInputs{"40", "30", "10", "10", "10", 20, true};
const ScenarioInputs futureInputs{"60", "20", "", "20", "", 20, true};
const ScenarioCost currentCost{312.5, 38, 170, 135888.0 / 240, 44};
const ScenarioCost futureCost{125, 31, 170, 87752.0 / 240, 9200.0 / 240};

ScenarioFigures currentFigures() {
    ScenarioFigures figures;
    figures.tab = CalculationTab::current;
    figures.inputs = currentInputs;
    figures.capital = 75000;
    figures.cleaning = {50, 40, 60};
    figures.singleUsePrice = {900, 800};
    figures.mtr = {100, 50};
    figures.exchange = {5000, 4000};
    figures.transactional = {200, 150};
    return figures;
}

ScenarioFigures futureFigures() {
    ScenarioFigures figures;
    figures.tab = CalculationTab::future;
    figures.inputs = futureInputs;
    figures.capital = 30000;
    figures.cleaning = {40, 35, 60};
    figures.singleUsePrice = {850, 0};
    figures.mtr = {120, 60};
    figures.exchange = {5000, 4000};
    figures.transactional = {180, 120};
    return figures;
}

ScenarioCalculation standardCalculation() {
    auto& defaults = UserDefaults::standard();
    const auto country = UserSelectedCountry(defaults).countryModel();
    return ScenarioCalculation(AppDependencies::standardStore(), defaults,
                               country ? country->currency : "");
}

std::optional<ScenarioCost> calculate(RunLoop& loop, CalculationTab tab,
                                      const ScenarioInputs& inputs) {
    auto caller = std::make_shared<int>(0);
    std::optional<ScenarioCost> delivered;
    standardCalculation().calculate(tab, inputs, caller, [&](ScenarioCost cost) {
        EXPECT_TRUE(MainQueue::isMainThread());
        delivered = cost;
    });
    loop.runUntil([&] { return delivered.has_value(); });
    return delivered;
}

void expectCost(const std::optional<ScenarioCost>& cost, const ScenarioCost& expected) {
    ASSERT_TRUE(cost);
    EXPECT_DOUBLE_EQ(cost->avgCapital, expected.avgCapital);
    EXPECT_DOUBLE_EQ(cost->avgCleaningCost, expected.avgCleaningCost);
    EXPECT_DOUBLE_EQ(cost->avgSingleUse, expected.avgSingleUse);
    EXPECT_DOUBLE_EQ(cost->avgCPP, expected.avgCPP);
    EXPECT_DOUBLE_EQ(cost->avgServiceCost, expected.avgServiceCost);
}

void expectBothExamples(RunLoop& loop) {
    expectCost(calculate(loop, CalculationTab::current, currentInputs), currentCost);
    expectCost(calculate(loop, CalculationTab::future, futureInputs), futureCost);
}

}  // namespace WorkedExamples
