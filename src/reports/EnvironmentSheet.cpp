#include "reports/EnvironmentSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/Environment.h"
#include "calculation/EnvironmentInputs.h"
#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/ScenarioValidation.h"
#include "platform/TextKey.h"
#include "reports/WorkbookCell.h"

namespace {

using Row = WorkbookContent::Row;
using Column = WorkbookContent::Column;
using FigureRow = EnvironmentSheet::FigureRow;
using Scope = EnvironmentParameter::Scope;
using Quantity = EnvironmentParameter::Quantity;

constexpr Column labelColumn = 0;
constexpr Column valueColumn = 1;
constexpr Column differenceColumn = 3;
constexpr Row firstInputRow = 2;

Column scenarioColumn(CalculationTab tab) {
    return tab == CalculationTab::current ? 1 : 2;
}

Row inputRow(std::size_t index) {
    return firstInputRow + static_cast<Row>(index);
}
Row sharesHeaderRow() {
    return inputRow(EnvironmentParameter::all().size()) + 1;
}
Row shareRow(std::size_t scope) {
    return sharesHeaderRow() + 1 + static_cast<Row>(scope);
}
Row casesRow() {
    return shareRow(5);
}
Row monthsRow() {
    return casesRow() + 1;
}
Row figuresHeaderRow() {
    return monthsRow() + 2;
}
Row figureRow(FigureRow row) {
    return figuresHeaderRow() + 1 + static_cast<Row>(row);
}
Row firstNoteRow() {
    return figureRow(FigureRow::wasteOverThreeYears) + 2;
}

// The input's cell, as a formula names it ($B$5).
std::string input(Scope scope, Quantity quantity) {
    const auto& all = EnvironmentParameter::all();
    for (std::size_t at = 0; at < all.size(); ++at) {
        if (all[at].scope() == scope && all[at].quantity() == quantity)
            return "$B$" + std::to_string(inputRow(at) + 1);
    }
    return "0";
}

// The range of a scope's inputs ($B$5:$B$13).
std::string inputsOf(Scope scope) {
    const auto& all = EnvironmentParameter::all();
    std::size_t first = all.size(), last = 0;
    for (std::size_t at = 0; at < all.size(); ++at) {
        if (all[at].scope() != scope) continue;
        first = std::min(first, at);
        last = at;
    }
    return "$B$" + std::to_string(inputRow(first) + 1) + ":$B$" +
           std::to_string(inputRow(last) + 1);
}

// `format` with its "%@" replaced by `value`.
std::string filled(std::string format, const std::string& value) {
    if (const auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

constexpr Scope reusableScopes[] = {Scope::digital, Scope::fibre, Scope::competitorReusable};
constexpr Scope singleUseScopes[] = {Scope::velmoraSingleUse, Scope::competitorSingleUse};

// `term` weighted by the scope's share, counted only while the scope has one, as
// Environment::footprint leaves a scope without a share out (its inputs may be anything).
std::string weighted(const std::string& share, const std::string& term) {
    return "IF(" + share + "<>0," + share + "/100*(" + term + "),0)";
}

class Writer final {
public:
    Writer(const ComparisonExport& comparison, const TextLookup& text,
           const EnvironmentSheet::Formats& formats, WorkbookContent::Sheet& sheet)
        : comparison(comparison), text(text), formats(formats), sheet(sheet) {}

    void add(Row row, Column column, decltype(WorkbookContent::Cell::value) value,
             std::optional<WorkbookContent::FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, std::move(value), format});
    }
    void label(Row row, const std::string& value) { add(row, labelColumn, value); }
    void heading(Row row, Column column, const std::string& value) {
        add(row, column, value, formats.heading);
    }
    void note(Row row, const std::string& value) { add(row, labelColumn, value, formats.note); }
    std::string scenarioHeading(CalculationTab tab) const {
        return text.text(tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                        : TextKey::calculatorFutureUsage);
    }

    void inputs() {
        const EnvironmentSettings& settings = *comparison.environment;
        heading(0, labelColumn, text.text(TextKey::calculatorEnvironmentTitle));
        const auto& all = EnvironmentParameter::all();
        for (std::size_t at = 0; at < all.size(); ++at) {
            label(inputRow(at), all[at].name(text));
            // A value that is no number is stored as 0: the calculator refused it.
            const double value = all[at].value(settings);
            add(inputRow(at), valueColumn, std::isfinite(value) ? value : 0.0,
                formats.editableNumber);
        }
    }

    void shares(const EnvironmentSheet::Links& links) {
        const char* names[] = {TextKey::editInputDigitalQN, TextKey::editInputFiberZ4S,
                               TextKey::editInputCompetitor, TextKey::editInputSingleUseVelmora,
                               TextKey::editInputSingleUseCompetitor};
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            const Column at = scenarioColumn(tab);
            const std::size_t side = tab == CalculationTab::current ? 0 : 1;
            heading(sharesHeaderRow(), at, scenarioHeading(tab));
            for (std::size_t scope = 0; scope < 5; ++scope) {
                const std::string& link = links.shares[side][scope];
                if (link.empty()) {
                    add(shareRow(scope), at, 0.0, formats.number);
                } else {
                    add(shareRow(scope), at,
                        WorkbookContent::Formula{"=" + link, share(tab, scope)}, formats.number);
                }
            }
            add(casesRow(), at,
                WorkbookContent::Formula{"=" + links.casesPerMonth[side], cases(tab)},
                formats.number);
        }
        for (std::size_t scope = 0; scope < 5; ++scope)
            label(shareRow(scope), text.text(names[scope]) + " (%)");
        label(casesRow(), text.text(TextKey::calculatorCasesPerMonth));
        label(monthsRow(), text.text(TextKey::workbookMonthsPerYear));
        add(monthsRow(), valueColumn, WorkbookContent::Formula{"=" + links.monthsInYear, months()},
            formats.number);
    }

    void figures() {
        heading(figuresHeaderRow(), scenarioColumn(CalculationTab::current),
                scenarioHeading(CalculationTab::current));
        heading(figuresHeaderRow(), scenarioColumn(CalculationTab::future),
                scenarioHeading(CalculationTab::future));
        heading(figuresHeaderRow(), differenceColumn,
                text.text(TextKey::calculatorEnvironmentDifference));
        const std::pair<FigureRow, const char*> labels[] = {
            {FigureRow::check, TextKey::workbookModelCheck},
            {FigureRow::procedures, TextKey::workbookModelAnnualCases},
            {FigureRow::co2ePerProcedure, TextKey::calculatorEnvironmentCo2ePerProcedure},
            {FigureRow::wastePerProcedure, TextKey::calculatorEnvironmentWastePerProcedure},
            {FigureRow::co2ePerYear, TextKey::calculatorEnvironmentCo2ePerYear},
            {FigureRow::wastePerYear, TextKey::calculatorEnvironmentWastePerYear},
            {FigureRow::co2eOverThreeYears, TextKey::calculatorEnvironmentCo2eThreeYears},
            {FigureRow::wasteOverThreeYears, TextKey::calculatorEnvironmentWasteThreeYears}};
        for (const auto& [row, key] : labels) {
            std::string name = text.text(key);
            if (row >= FigureRow::co2ePerProcedure)
                name +=
                    " (" +
                    text.text(row == FigureRow::co2ePerProcedure || row == FigureRow::co2ePerYear ||
                                      row == FigureRow::co2eOverThreeYears
                                  ? TextKey::calculatorEnvironmentUnitCo2e
                                  : TextKey::calculatorEnvironmentUnitWaste) +
                    ")";
            label(figureRow(row), name);
        }
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future})
            scenario(tab);
        difference();
    }

    void notes() {
        const EnvironmentSettings& settings = *comparison.environment;
        Row row = firstNoteRow();
        note(row++, filled(text.text(TextKey::calculatorEnvironmentPresetLine),
                           text.text(std::string(EnvironmentPreset::nameKey(settings.preset)))));
        note(row++, text.text(std::string(EnvironmentPreset::citationKey(settings.preset))));
        const auto changed = EnvironmentPreset::changed(settings);
        if (changed.empty()) note(row++, text.text(TextKey::calculatorEnvironmentUnchanged));
        for (const auto& parameter : changed)
            note(row++, filled(text.text(TextKey::calculatorEnvironmentChangedInput),
                               parameter.name(text)));
        note(row++, text.text(Environment::boundaryKey));
        note(row++, text.text(Environment::wasteFromMassesKey));
    }

private:
    const ComparisonExport::Scenario* run(CalculationTab tab) const {
        const auto& scenario =
            tab == CalculationTab::current ? comparison.current : comparison.future;
        return scenario ? &*scenario : nullptr;
    }
    const EnvironmentFootprint* footprint(CalculationTab tab) const {
        const auto* scenario = run(tab);
        if (!scenario || !scenario->environmentResult || !*scenario->environmentResult)
            return nullptr;
        return &**scenario->environmentResult;
    }
    double share(CalculationTab tab, std::size_t scope) const {
        const auto* scenario = run(tab);
        if (!scenario || !comparison.environment) return 0;
        const auto inputs = EnvironmentInputs::of(scenario->figures, *comparison.environment);
        const double value =
            scope < 3 ? inputs.reusableShares[scope] : inputs.singleUseShares[scope - 3];
        return std::isfinite(value) ? value : 0.0;
    }
    double cases(CalculationTab tab) const {
        const auto* scenario = run(tab);
        return scenario ? static_cast<double>(scenario->figures.inputs.noOfCases) : 0.0;
    }
    double months() const {
        for (const auto tab : {CalculationTab::current, CalculationTab::future}) {
            if (const auto* scenario = run(tab)) return scenario->figures.monthsInYear;
        }
        return 12;
    }

    std::string own(FigureRow row, CalculationTab tab) const {
        return WorkbookCell::name(figureRow(row), scenarioColumn(tab));
    }

    // Environment::footprint's checks in its order, the first failing one giving its reason.
    std::string check(CalculationTab tab) const {
        const Column at = scenarioColumn(tab);
        const auto shareOf = [&](std::size_t scope) {
            return WorkbookCell::name(shareRow(scope), at);
        };
        const std::string cases = WorkbookCell::name(casesRow(), at);
        const std::string months = "$B$" + std::to_string(monthsRow() + 1);
        std::string negative = "OR(" + input(Scope::site, Quantity::gridFactor) + "<0";
        std::string noUses = "OR(FALSE";
        std::string noInterval = "OR(FALSE";
        for (std::size_t scope = 0; scope < 3; ++scope) {
            const Scope which = reusableScopes[scope];
            const std::string inUse = shareOf(scope) + "<>0";
            negative += ",AND(" + inUse + ",MIN(" + inputsOf(which) + ")<0)";
            noUses += ",AND(" + inUse + "," + input(which, Quantity::usesPerLife) + "=0)";
            noInterval += ",AND(" + inUse + "," + input(which, Quantity::emissionsPerRepair) +
                          ">0," + input(which, Quantity::usesBetweenRepairs) + "=0)";
        }
        for (std::size_t scope = 0; scope < 2; ++scope)
            negative += ",AND(" + shareOf(3 + scope) + "<>0,MIN(" +
                        inputsOf(singleUseScopes[scope]) + ")<0)";
        negative += ")";
        noUses += ")";
        noInterval += ")";
        using Refusal = Environment::Refusal;
        const std::pair<std::string, Refusal> checks[] = {
            {"OR(" + cases + "<=0," + months + "<=0)", Refusal::noCases},
            {negative, Refusal::negativeInput},
            {noUses, Refusal::noUsesPerLife},
            {noInterval, Refusal::noRepairInterval}};
        std::string formula = "\"\"";
        for (auto it = std::rbegin(checks); it != std::rend(checks); ++it)
            formula =
                "IF(" + it->first + "," +
                WorkbookCell::quoted(text.text(std::string(Environment::reasonKey(it->second)))) +
                "," + formula + ")";
        return formula;
    }

    // Carbon and waste per procedure, each scope weighted by its share.
    std::pair<std::string, std::string> perProcedure(CalculationTab tab) const {
        const Column at = scenarioColumn(tab);
        const std::string grid = input(Scope::site, Quantity::gridFactor);
        std::string carbon, waste;
        const auto plus = [](std::string& sum, const std::string& term) {
            sum += (sum.empty() ? "" : "+") + term;
        };
        for (std::size_t scope = 0; scope < 3; ++scope) {
            const Scope which = reusableScopes[scope];
            const auto in = [&](Quantity quantity) { return input(which, quantity); };
            const std::string share = WorkbookCell::name(shareRow(scope), at);
            const std::string perUse = in(Quantity::usesPerLife);
            plus(carbon,
                 weighted(share, in(Quantity::mass) + "*" + in(Quantity::manufacturingFactor) +
                                     "/" + perUse + "+" + in(Quantity::reprocessingKwh) + "*" +
                                     grid + "+" + in(Quantity::consumables) + "+IF(" +
                                     in(Quantity::emissionsPerRepair) + ">0," +
                                     in(Quantity::emissionsPerRepair) + "/" +
                                     in(Quantity::usesBetweenRepairs) + ",0)+" +
                                     in(Quantity::otherPerUse)));
            plus(waste, weighted(share, in(Quantity::mass) + "/" + perUse + "+" +
                                            in(Quantity::wastePerCycle)));
        }
        for (std::size_t scope = 0; scope < 2; ++scope) {
            const Scope which = singleUseScopes[scope];
            const auto in = [&](Quantity quantity) { return input(which, quantity); };
            const std::string share = WorkbookCell::name(shareRow(3 + scope), at);
            plus(carbon,
                 weighted(share, in(Quantity::mass) + "*" + in(Quantity::manufacturingFactor) +
                                     "+" + in(Quantity::disposalPerUse) + "+" +
                                     in(Quantity::otherPerUse)));
            plus(waste, weighted(share, in(Quantity::mass) + "+" + in(Quantity::packagingMass)));
        }
        return {carbon, waste};
    }

    void scenario(CalculationTab tab) {
        const Column at = scenarioColumn(tab);
        const Row checkRow = figureRow(FigureRow::check);
        const auto* scenario = run(tab);
        if (!scenario) {
            // No mix to weigh: the reason, as the calculator gives it, and no formulas.
            const auto& refused = tab == CalculationTab::current ? comparison.currentRefused
                                                                 : comparison.futureRefused;
            add(checkRow, at,
                text.text(refused ? ScenarioValidation::key(*refused)
                                  : TextKey::calculatorFiguresNotCalculated),
                formats.note);
            return;
        }
        const auto* made = footprint(tab);
        const std::string reason =
            made || !scenario->environmentResult
                ? std::string()
                : text.text(
                      std::string(Environment::reasonKey(scenario->environmentResult->error())));
        add(checkRow, at, WorkbookContent::Formula{"=" + check(tab), reason}, formats.note);
        const std::string refused = own(FigureRow::check, tab) + "<>\"\"";
        const auto figure = [&](FigureRow row, const std::string& expression, double stored) {
            add(figureRow(row), at,
                WorkbookContent::Formula{"=IF(" + refused + ",0," + expression + ")", stored},
                formats.number);
        };
        const EnvironmentFootprint::Figures none;
        const auto& figures = made ? made->figures : none;
        const auto [carbon, waste] = perProcedure(tab);
        figure(FigureRow::procedures,
               WorkbookCell::name(casesRow(), at) + "*$B$" + std::to_string(monthsRow() + 1),
               made ? made->proceduresPerYear : 0);
        figure(FigureRow::co2ePerProcedure, carbon, figures.co2ePerProcedure);
        figure(FigureRow::wastePerProcedure, waste, figures.wastePerProcedure);
        const std::string procedures = own(FigureRow::procedures, tab);
        figure(FigureRow::co2ePerYear, own(FigureRow::co2ePerProcedure, tab) + "*" + procedures,
               figures.co2ePerYear);
        figure(FigureRow::wastePerYear, own(FigureRow::wastePerProcedure, tab) + "*" + procedures,
               figures.wastePerYear);
        figure(FigureRow::co2eOverThreeYears, "3*" + own(FigureRow::co2ePerYear, tab),
               figures.co2eOverThreeYears);
        figure(FigureRow::wasteOverThreeYears, "3*" + own(FigureRow::wastePerYear, tab),
               figures.wasteOverThreeYears);
    }

    // Future minus current, while both have figures; empty otherwise.
    void difference() {
        if (!run(CalculationTab::current) || !run(CalculationTab::future)) return;
        const std::string either = "OR(" + own(FigureRow::check, CalculationTab::current) +
                                   "<>\"\"," + own(FigureRow::check, CalculationTab::future) +
                                   "<>\"\")";
        const auto& stored = comparison.environmentDifference;
        const std::pair<FigureRow, double EnvironmentFootprint::Figures::*> rows[] = {
            {FigureRow::co2ePerProcedure, &EnvironmentFootprint::Figures::co2ePerProcedure},
            {FigureRow::wastePerProcedure, &EnvironmentFootprint::Figures::wastePerProcedure},
            {FigureRow::co2ePerYear, &EnvironmentFootprint::Figures::co2ePerYear},
            {FigureRow::wastePerYear, &EnvironmentFootprint::Figures::wastePerYear},
            {FigureRow::co2eOverThreeYears, &EnvironmentFootprint::Figures::co2eOverThreeYears},
            {FigureRow::wasteOverThreeYears, &EnvironmentFootprint::Figures::wasteOverThreeYears}};
        for (const auto& [row, member] : rows) {
            std::variant<double, std::string> result = std::string();
            if (stored) result = (*stored).*member;
            add(figureRow(row), differenceColumn,
                WorkbookContent::Formula{"=IF(" + either + ",\"\"," +
                                             own(row, CalculationTab::future) + "-" +
                                             own(row, CalculationTab::current) + ")",
                                         result},
                formats.number);
        }
    }

    const ComparisonExport& comparison;
    const TextLookup& text;
    const EnvironmentSheet::Formats& formats;
    WorkbookContent::Sheet& sheet;
};

}  // namespace

void EnvironmentSheet::write(const ComparisonExport& comparison, const TextLookup& text,
                             const Links& links, const Formats& formats,
                             WorkbookContent::Sheet& sheet) {
    if (!comparison.environment) return;
    sheet.widths.push_back({0, 0, 64});
    sheet.widths.push_back({1, 3, 18});
    Writer writer(comparison, text, formats, sheet);
    writer.inputs();
    writer.shares(links);
    writer.figures();
    writer.notes();
}

std::string EnvironmentSheet::cell(FigureRow row, CalculationTab tab) {
    return WorkbookCell::name(figureRow(row), scenarioColumn(tab));
}

std::string EnvironmentSheet::differenceCell(FigureRow row) {
    return WorkbookCell::name(figureRow(row), differenceColumn);
}

std::string EnvironmentSheet::inputCell(const EnvironmentParameter& parameter) {
    const auto& all = EnvironmentParameter::all();
    const auto at = std::find(all.begin(), all.end(), parameter);
    return WorkbookCell::name(inputRow(static_cast<std::size_t>(at - all.begin())), valueColumn);
}
