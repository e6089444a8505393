#pragma once

#include <optional>
#include <utility>

#include "WorkedExampleFigures.h"
#include "calculation/CalculationTab.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioInputs.h"
#include "platform/RunLoop.h"

// A run of one of the worked examples (WorkedExampleFigures.h) through the real store and
// queues.
namespace WorkedExamples {

// A calculation over the process-wide store and user defaults, with the currency of
// the country kept there now.
ScenarioCalculation standardCalculation();

// Starts the scenario and runs `loop` until its result is delivered (on the main
// thread, which it checks); nothing when it never is.
std::optional<ScenarioCost> calculate(RunLoop& loop, CalculationTab tab,
                                      const ScenarioInputs& inputs);
// The same run, with the figures it multiplied.
std::optional<std::pair<ScenarioCost, ScenarioFigures>> calculateWithFigures(
    RunLoop& loop, CalculationTab tab, const ScenarioInputs& inputs);
void expectCost(const std::optional<ScenarioCost>& cost, const ScenarioCost& expected);
// Both examples from whatever the store holds now.
void expectBothExamples(RunLoop& loop);

}  // namespace WorkedExamples
