#pragma once

#include <functional>
#include <memory>

#include "calculation/CalculationProperty.h"
#include "calculation/CalculationTab.h"
#include "calculation/PriceLookup.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioInputs.h"

// The cost per procedure of a scenario and its four parts: capital, cleaning and
// reprocessing, single use and service (repair exchanges). Start it on the main
// thread. The parts start in that order; the stored form is read once, and the
// catalogue figures of all four are fetched together in one operation of the
// store's readQueue; each part combines its figures on the main queue once all are
// there, and the results are delivered there after all four. A run holds its caller weakly: when
// the caller is gone by then, nothing is delivered.
class ScenarioCalculation final {
public:
    using Completion = std::function<void(ScenarioCost)>;
    // The costs and the figures they were made of, for figures beyond the five.
    using FiguresCompletion = std::function<void(ScenarioCost, ScenarioFigures)>;

    // Figures from `store` and the edited forms in `defaults`, which also holds the
    // calculation's constants; `currency` as PriceLookup takes it.
    ScenarioCalculation(SharedDB& store, UserDefaults& defaults, std::string currency);

    // Uses all five shares and the current scenario's service-contract switch.
    void calculateCurrentScenario(const ScenarioInputs& inputs, std::weak_ptr<const void> caller,
                                  Completion completion) const;
    // Uses the maker's three shares (the competitor's count 0) and the future switch;
    // the future capital is half the new capital costs.
    void calculateFutureScenario(const ScenarioInputs& inputs, std::weak_ptr<const void> caller,
                                 Completion completion) const;
    // The same run, delivering its figures with the costs.
    void calculateWithFigures(CalculationTab tab, const ScenarioInputs& inputs,
                              std::weak_ptr<const void> caller, FiguresCompletion completion) const;

    // Cases per month times the months-per-year factor read back from the user
    // defaults.
    double annualCases(std::int64_t noOfCases) const;
    // A figure shown in whole units: truncated toward zero, 0 when not finite.
    static double wholeUnits(double value);

    const PriceLookup& priceLookup() const { return lookup; }
    UserDefaults& userDefaults() const { return defaults; }

private:
    PriceLookup lookup;
    UserDefaults& defaults;
    CalculationProperty property;
};
