#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calculation/CsvStyle.h"
#include "calculation/Environment.h"
#include "calculation/EnvironmentSettings.h"
#include "calculation/LifeCycle.h"
#include "calculation/LifeCycleSettings.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/Sensitivity.h"

// One comparison, the value every face writes: both scenarios' inputs as calculated, their
// five results and three-year totals, the judgement (a refusal, or a cost that is no
// number), the saving, the break-even points, the sensitivity table and tornado, every
// price each calculation used (given weight by its inputs) with its title, and the
// life-cycle view's figures while it is on. Made once per calculate action (complete() works
// out everything past the runs), then only read. A scenario not calculated (or refused) has
// no inputs, results or prices. A catalogue price that matched no entry (counted 0) says so:
// "matched": false in JSON, the source "unmatched" in CSV. No I/O; any thread.
//
struct ComparisonExport {
    struct Scenario {
        ScenarioFigures figures;
        ScenarioCost cost;
        // The life-cycle view's settings when the view is on; none while it is off.
        std::optional<LifeCycleSettings> lifeCycle = {};

        // The life-cycle view's cost, or why it has none; none while the view is off or the
        // figures lack the view's prices. Worked out by complete().
        using LifeCycleResult = Result<LifeCycleCost, LifeCycle::Refusal>;
        std::optional<LifeCycleResult> lifeCycleResult = {};
        const std::optional<LifeCycleResult>& lifeCycleCost() const { return lifeCycleResult; }

        // The environmental view's footprint, or why it has none; none while the view is off.
        // Worked out by complete().
        using EnvironmentResult = Result<EnvironmentFootprint, Environment::Refusal>;
        std::optional<EnvironmentResult> environmentResult = {};
    };

    std::optional<Scenario> current;
    std::optional<Scenario> future;
    // Why a scenario's last calculate action was refused (its scenario is then none).
    std::optional<ScenarioValidation::Refusal> currentRefused;
    std::optional<ScenarioValidation::Refusal> futureRefused;
    ScenarioComparison comparison;
    std::optional<double> breakEvenCasesPerMonth;
    // The future single-use price and repair interval at which both cost the same.
    std::optional<double> breakEvenSingleUsePrice;
    std::optional<double> breakEvenProceduresPerRepair;
    std::string currency;
    // The country's name, for the workbook's reader; not in the CSV or JSON.
    std::string country;
    // The environmental view's settings while it is on (one record for both scenarios: it
    // describes the scopes and the site); none while it is off.
    std::optional<EnvironmentSettings> environment;
    // Future minus current, once both scenarios have a footprint. Worked out by complete().
    std::optional<EnvironmentFootprint::Figures> environmentDifference;

    // Why the comparison has no saving, break-even or percent: the first scenario (current
    // first) that was not calculated, was refused, or has a cost that is not finite.
    enum class Gap { notCalculated, cases, shareRange, shares, notFinite };
    struct Missing {
        CalculationTab tab = CalculationTab::current;
        Gap why = Gap::notCalculated;
    };
    std::optional<Missing> missing() const;
    // "notCalculated", "cases", "shareRange", "shares", "notFinite": the reason as JSON and
    // CSV name it.
    static const char* name(Gap why);

    // What the future mix saves; none while `missing` says why not.
    std::optional<ScenarioComparison::Savings> savings() const;

    // Whether the life-cycle view is on (a calculated scenario carries its settings).
    bool lifeCycleShown() const;
    // What the future mix saves per procedure in each view, the maker's (as its figures show
    // it) then the life-cycle view's, once the maker's figures have a saving and both
    // scenarios a life-cycle cost: what the sentence saying which view favours it compares.
    std::optional<std::pair<double, double>> lifeCycleSavings() const;

    // Whether the environmental view is on.
    bool environmentShown() const { return environment.has_value(); }

    // The five results of one scenario as JSON names them ("avgCapital", …); a figure that
    // is not finite is null.
    static nlohmann::json resultsJson(const ScenarioCost& cost);

    // Worked out by complete() once both scenarios have a saving (empty, or 0, without one):
    // the saving per procedure as MTR and the cases per month move, each input moved alone
    // (widest first), and the saving not truncated, the tornado's base line.
    std::vector<Sensitivity::Row> sensitivity;
    // The sensitivity's saving with nothing moved: both costs at the shared cases per month.
    double sensitivityBase = 0;
    std::vector<Sensitivity::Bar> tornado;
    double exactSavingPerProcedure = 0;

    // Everything past the runs, worked out from them once: the three break-even points at
    // the comparison's cases per month, the sensitivity and tornado (none without a saving),
    // each scenario's life-cycle view while its settings are set, and each scenario's
    // footprint with their difference while the environmental view is on. The one who makes the
    // value calls it after setting the runs, refusals, counts and settings.
    void complete();

    std::string csv(CsvStyle style = {}) const;
    // While the life-cycle view is on, "lifeCycle" holds each scenario's view: its cost and
    // parts, or "refused" with the refusal's code. While the environmental view is on,
    // "environment" holds its preset, the inputs changed from it, each scenario's figures (or
    // "refused") and their difference (null without both).
    nlohmann::json json() const;
    // The JSON as text, indented by `indent` spaces a level (-1: on one line).
    std::string jsonText(int indent = -1) const;

    // One CSV cell: a text guarded and quoted as needed.
    static std::string csvText(std::string_view text, CsvStyle style = {});
    // A number cell in the shortest form that reads back exactly; empty when not finite.
    static std::string csvNumber(double value, CsvStyle style = {});
};
