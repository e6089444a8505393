#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calculation/CsvStyle.h"
#include "calculation/LifeCycle.h"
#include "calculation/LifeCycleSettings.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioFigures.h"
#include "calculation/ScenarioValidation.h"

// One comparison written out for a spreadsheet or a program: both scenarios' inputs,
// their five results and three-year totals, the saving, the break-even volume and
// every price each calculation used (given weight by its inputs), with its title. A scenario not
// calculated (or refused) has no inputs, results or prices. A catalogue price that matched
// no entry (counted 0) says so: "matched": false in JSON, the source "unmatched" in CSV.
// No I/O; any thread.
//
// CSV: one record per line, "section,scenario,name,value,source", quoted where a cell
// needs it (RFC 4180), and a text cell that a spreadsheet would run as a formula
// (starting with = + - @, a tab or a carriage return) prefixed with an apostrophe;
// numbers are written as numbers. A style gives another list separator and decimal
// mark, as the spreadsheets of some languages expect them.
struct ComparisonExport {
    struct Scenario {
        ScenarioFigures figures;
        ScenarioCost cost;
        // The life-cycle view's settings when the view is on; none while it is off.
        std::optional<LifeCycleSettings> lifeCycle = {};

        // The life-cycle view's cost, or why it has none; none while the view is off or the
        // figures lack the view's prices.
        using LifeCycleResult = Result<LifeCycleCost, LifeCycle::Refusal>;
        std::optional<LifeCycleResult> lifeCycleCost() const;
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

    // The three break-even points from both scenarios' figures, at the comparison's
    // cases per month; none without a saving.
    void findBreakEven();

    std::string csv(CsvStyle style = {}) const;
    nlohmann::json json() const;
    // The JSON as text, indented by `indent` spaces a level (-1: on one line).
    std::string jsonText(int indent = -1) const;

    // One CSV cell: a text guarded and quoted as needed.
    static std::string csvText(std::string_view text, CsvStyle style = {});
    // A number cell in the shortest form that reads back exactly; empty when not finite.
    static std::string csvNumber(double value, CsvStyle style = {});
};
