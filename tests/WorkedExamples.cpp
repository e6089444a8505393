#include "WorkedExamples.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace WorkedExamples {

ScenarioCalculation standardCalculation() {
    auto& defaults = UserDefaults::standard();
    const auto country = UserSelectedCountry(defaults).countryModel();
    return ScenarioCalculation(AppDependencies::standardStore(), defaults,
                               country ? country->currency : "");
}

std::optional<ScenarioCost> calculate(RunLoop& loop, CalculationTab tab,
                                      const ScenarioInputs& inputs) {
    const auto run = calculateWithFigures(loop, tab, inputs);
    return run ? std::optional(run->first) : std::nullopt;
}

std::optional<std::pair<ScenarioCost, ScenarioFigures>> calculateWithFigures(
    RunLoop& loop, CalculationTab tab, const ScenarioInputs& inputs) {
    auto caller = std::make_shared<int>(0);
    std::optional<std::pair<ScenarioCost, ScenarioFigures>> delivered;
    standardCalculation().calculateWithFigures(tab, inputs, caller,
                                               [&](ScenarioCost cost, ScenarioFigures figures) {
                                                   EXPECT_TRUE(MainQueue::isMainThread());
                                                   delivered.emplace(cost, std::move(figures));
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
