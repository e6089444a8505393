#include "calculator/StoreScenarioRunner.h"

#include <memory>

#include "calculation/ScenarioCalculation.h"

void StoreScenarioRunner::calculate(CalculationTab tab, const ScenarioInputs& inputs,
                                    Completion completion) {
    // The calculation delivers only while its caller lives; the caller here is owned
    // by the completion itself, so the run always delivers and the view model decides
    // what a late result still changes.
    auto run = std::make_shared<int>(0);
    const auto kept = country->countryModel();
    ScenarioCalculation(store, defaults, kept ? kept->currency : "")
        .calculateWithFigures(
            tab, inputs, run,
            [run, completion = std::move(completion)](ScenarioCost cost, ScenarioFigures figures) {
                completion(cost, std::move(figures));
            });
}
