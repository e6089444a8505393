#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "calculation/ComparisonExport.h"
#include "calculation/EnvironmentSettings.h"
#include "calculation/LifeCycleSettings.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioInputs.h"
#include "calculation/ScenarioRecord.h"
#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

// calculate, compare and sensitivity: the calculator screen's validation, the scenario
// calculations and the comparison figures (savings, break-even volume, sensitivity),
// printed as the screen shows amounts, as JSON or (compare) as CSV, and (compare) as a workbook. A
// scenario's prices come from its stored price form when there is one. Runs on the main thread,
// driving `loop` while it waits.
class ScenarioCommands final {
public:
    ScenarioCommands(RunLoop& loop, AppDependencies dependencies)
        : loop(loop), dependencies(std::move(dependencies)) {}

    int calculate(const CommandLine& line);
    int compare(const CommandLine& line);
    int sensitivity(const CommandLine& line);

    // What the options alone cannot say of calculate and compare, checked before anything
    // is made: the line that refuses them, nothing when they are sound.
    // A share given as anything but a number (or empty) is refused here, before the
    // shares' validation, which would read it as 0.
    static std::optional<std::string> refusedCalculation(const CommandLine& line);
    static std::optional<std::string> refusedComparison(const CommandLine& line);
    static std::optional<std::string> refusedSensitivity(const CommandLine& line);

private:
    // The scenario's record: its cost and figures, or why its inputs are refused.
    // `sequence` orders it among the records of one comparison.
    ScenarioRecord run(CalculationTab tab, const ScenarioInputs& inputs, std::uint64_t sequence);
    // Both scenarios from compare's options; nothing when an option is wrong.
    std::optional<ComparisonExport> both(const CommandLine& line);
    // A scenario's life-cycle settings from compare's options (--life-cycle); no contract fee
    // unless one is given.
    static LifeCycleSettings lifeCycleSettings(const CommandLine& line, CalculationTab tab);
    // The environmental view's settings from compare's options (--environment): the preset's
    // (Davis 2018 unless --preset names another), then each input an option gives, for every
    // reusable scope where the input is a scope's.
    static EnvironmentSettings environmentSettings(const CommandLine& line);
    // The comparison as a workbook in `file`; says on standard error when it cannot.
    bool writeWorkbook(const ComparisonExport& compared, const std::string& file) const;
    // An amount as the screens show it: the currency text, then the whole number.
    std::string amount(double value) const;
    // The current country's currency text, "" without one.
    std::string currency() const;
    void print(const ScenarioCost& cost) const;

    RunLoop& loop;
    const AppDependencies dependencies;
};
