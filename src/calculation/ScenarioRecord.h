#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calculation/CalculationTab.h"
#include "calculation/ComparisonExport.h"
#include "calculation/ScenarioInputs.h"
#include "calculation/ScenarioValidation.h"

// One calculate action of a tab, as every face of the comparison reads it: the inputs
// exactly as the action read them (`inputs.noOfCases` is the count its calculation used:
// the current tab's own case field, the future tab's shared count), the shared cases per
// month handed over with it, and either the run's figures and results or why it was
// refused. Made once when the action ends and never changed: an edit after it changes
// no figure until a tab is calculated again. No I/O; any thread.
struct ScenarioRecord {
    CalculationTab tab = CalculationTab::current;
    ScenarioInputs inputs;
    std::int64_t casesPerMonth = 0;
    // The order of calculate actions over both tabs: the later record's casesPerMonth is
    // the one the comparison's totals use.
    std::uint64_t sequence = 0;
    std::optional<ScenarioValidation::Refusal> refused;
    // The run's figures and results; none when refused.
    std::optional<ComparisonExport::Scenario> run;

    // What a comparison is made with beside the two records: the country's currency text and
    // name, each scenario's life-cycle settings while that view is on, and the environmental
    // view's settings while it is on.
    struct Setting {
        std::string currency;
        std::string country = {};
        std::optional<LifeCycleSettings> currentLifeCycle = {};
        std::optional<LifeCycleSettings> futureLifeCycle = {};
        std::optional<EnvironmentSettings> environment = {};
    };

    // The one comparison value of the last record of each tab (either may be missing): each
    // cost per procedure as its run gave it, truncated, the three-year totals at the cases
    // per month of the later record, and everything complete() works out from them.
    static ComparisonExport compared(const std::optional<ScenarioRecord>& current,
                                     const std::optional<ScenarioRecord>& future, Setting setting);
};
