#pragma once

#include <functional>

#include "calculation/CalculationTab.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioInputs.h"

// Runs one scenario's calculation for a view model. Start it on the main thread;
// the completion runs on the main queue and is always called, also when whoever
// started the run has gone meanwhile (it holds its own owner weakly).
class ScenarioRunner {
public:
    // The five results and the figures they were made of.
    using Completion = std::function<void(ScenarioCost, ScenarioFigures)>;

    virtual ~ScenarioRunner() = default;
    virtual void calculate(CalculationTab tab, const ScenarioInputs& inputs,
                           Completion completion) = 0;
};
