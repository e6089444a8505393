#pragma once

#include <memory>

#include "calculator/ScenarioRunner.h"
#include "catalogue/SharedDB.h"
#include "platform/UserDefaults.h"
#include "session/SelecctedCountryProtocol.h"

// The scenario calculations over the local store and its read queue: edited forms
// from the user defaults, else the catalogue. Each run takes the currency of the
// country kept then.
class StoreScenarioRunner final : public ScenarioRunner {
public:
    StoreScenarioRunner(SharedDB& store, UserDefaults& defaults,
                        std::shared_ptr<const SelecctedCountryProtocol> country)
        : store(store), defaults(defaults), country(std::move(country)) {}

    void calculate(CalculationTab tab, const ScenarioInputs& inputs,
                   Completion completion) override;

private:
    SharedDB& store;
    UserDefaults& defaults;
    std::shared_ptr<const SelecctedCountryProtocol> country;
};
