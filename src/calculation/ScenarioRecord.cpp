#include "calculation/ScenarioRecord.h"

#include "calculation/ScenarioComparison.h"

ComparisonExport ScenarioRecord::compared(const std::optional<ScenarioRecord>& current,
                                          const std::optional<ScenarioRecord>& future,
                                          Setting setting) {
    ComparisonExport out;
    out.currency = std::move(setting.currency);
    out.country = std::move(setting.country);
    out.environment = setting.environment;
    const ScenarioRecord* later = nullptr;
    for (const auto* record : {&current, &future}) {
        if (!*record) continue;
        const ScenarioRecord& made = **record;
        if (!later || made.sequence > later->sequence) later = &made;
        const bool isCurrent = made.tab == CalculationTab::current;
        auto& scenario = isCurrent ? out.current : out.future;
        scenario = made.run;
        if (scenario)
            scenario->lifeCycle = isCurrent ? setting.currentLifeCycle : setting.futureLifeCycle;
        (isCurrent ? out.currentRefused : out.futureRefused) = made.refused;
        // A refused action counts 0, as the screen shows it.
        (isCurrent ? out.comparison.currentCPP : out.comparison.futureCPP) =
            made.run ? ScenarioComparison::truncatedCPP(made.run->cost.avgCPP) : 0;
    }
    if (later) out.comparison.noOfcasesPerMonth = later->casesPerMonth;
    out.complete();
    return out;
}
