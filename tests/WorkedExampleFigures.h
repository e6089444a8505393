#pragma once

#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioInputs.h"

// The two worked examples of the calculation: their inputs, their results and the figures
// they multiply, for the tests and the benchmarks alike.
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

}  // namespace WorkedExamples
