#pragma once

#include <optional>

#include "calculation/CalculationTab.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioInputs.h"
#include "platform/RunLoop.h"

// The two worked examples of the calculation: their inputs, their results, and a
// run of one scenario through the real store and queues.
namespace WorkedExamples {

extern const ScenarioInputs currentInputs;
extern const ScenarioInputs futureInputs;
extern const ScenarioCost currentCost;
extern const ScenarioCost futureCost;

// The figures each example multiplies, as worked by hand (no store): current capital
// 75000; cleaning 50, 40, 60; single use 900, 800; MTR 100, 50; exchange 5000, 4000;
// transactional 200, 150. Future: capital half of 60000; cleaning 40, 35, 60; single
// use 850; MTR 120, 60; exchange 5000, 4000; transactional 180, 120.
ScenarioFigures currentFigures();
ScenarioFigures futureFigures();

// A calculation over the process-wide store and user defaults, with the currency of
// the country kept there now.
ScenarioCalculation standardCalculation();

// Starts the scenario and runs `loop` until its result is delivered (on the main
// thread, which it checks); nothing when it never is.
std::optional<ScenarioCost> calculate(RunLoop& loop, CalculationTab tab,
                                      const ScenarioInputs& inputs);
void expectCost(const std::optional<ScenarioCost>& cost, const ScenarioCost& expected);
// Both examples from whatever the store holds now.
void expectBothExamples(RunLoop& loop);

}  // namespace WorkedExamples
