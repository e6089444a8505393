#pragma once

#include "calculator/ScenarioRunner.h"

// The scenario calculations over the local store and its read queue: edited forms
// from the user defaults, else the catalogue.
class StoreScenarioRunner final : public ScenarioRunner {
public:
    void calculate(CalculationTab tab, const ScenarioInputs& inputs,
                   Completion completion) override;
};
