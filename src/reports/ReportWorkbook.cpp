#include "reports/ReportWorkbook.h"

#include <cmath>

#include "calculation/ScenarioComparison.h"

namespace {

Result<ComparisonExport::Scenario, std::string> scenarioOf(CalculationTab tab,
                                                           const ReportInputs::Scenario& saved) {
    ScenarioFigures figures;
    figures.tab = tab;
    figures.inputs = saved.inputs;
    // monthsInYear stays at the 12 every run reads back (CalculationProperty writes it).
    figures.prices = saved.prices;
    figures.otherExchange = saved.otherExchange;
    figures.lifeCyclePrices = saved.lifeCyclePrices;
    const auto lookedUp = figures.lookedUp();
    const std::string name = tab == CalculationTab::current ? "current" : "future";
    if (saved.prices.size() != lookedUp.size()) {
        return Failure{"the " + name + " scenario lists " + std::to_string(saved.prices.size()) +
                       " prices, its run looks up " + std::to_string(lookedUp.size())};
    }
    // Every price the workbook stores, the extra lists' included: a cell takes no infinity.
    for (const auto* list : {&saved.prices, &saved.otherExchange, &saved.lifeCyclePrices}) {
        for (const UsedPrice& price : *list) {
            if (!std::isfinite(price.value)) {
                return Failure{"the " + name + " scenario's price \"" + price.title +
                               "\" is not a number"};
            }
        }
    }
    for (std::size_t i = 0; i < lookedUp.size(); ++i)
        figures.figure(lookedUp[i]) = saved.prices[i].value;
    // The run lists the future capital before it halves it.
    if (tab == CalculationTab::future) figures.capital *= 0.5;
    return ComparisonExport::Scenario{std::move(figures), saved.results, saved.lifeCycle};
}

}  // namespace

Result<ComparisonExport, std::string> ReportWorkbook::comparison(const ReportInputs& report) {
    ComparisonExport out;
    out.currency = report.currency;
    out.country = report.countryName;
    out.environment = report.environment;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto& saved = report.scenario(tab);
        if (!saved) continue;
        auto scenario = scenarioOf(tab, *saved);
        if (!scenario) return Failure{scenario.error()};
        const double cpp = ScenarioComparison::truncatedCPP(scenario->cost.avgCPP);
        if (tab == CalculationTab::current) {
            out.comparison.currentCPP = cpp;
            out.current = std::move(*scenario);
        } else {
            out.comparison.futureCPP = cpp;
            out.future = std::move(*scenario);
        }
        // A report saved before the shared count was kept: the future's, as it was then.
        out.comparison.noOfcasesPerMonth = saved->inputs.noOfCases;
    }
    if (report.casesPerMonth) out.comparison.noOfcasesPerMonth = *report.casesPerMonth;
    out.complete();
    return out;
}

Result<std::string, std::string> ReportWorkbook::bytes(const ReportInputs& report,
                                                       const TextLookup& text) {
    auto made = comparison(report);
    if (!made) return Failure{made.error()};
    return ComparisonWorkbook(std::move(*made), report.lastUpdate, text).bytes();
}
