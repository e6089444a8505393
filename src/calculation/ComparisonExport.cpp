#include "calculation/ComparisonExport.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "calculation/BreakEven.h"
#include "calculation/EnvironmentInputs.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/LifeCycleInputs.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"

namespace {

using nlohmann::json;

json number(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

const char* scenarioName(CalculationTab tab) {
    return tab == CalculationTab::current ? "current" : "future";
}

const char* source(const UsedPrice& price) {
    return price.edited ? "edited" : "catalogue";
}

// CSV's source cell: a catalogue price that matched no entry is named so, not "catalogue".
const char* csvSource(const UsedPrice& price) {
    return price.matched ? source(price) : "unmatched";
}

// The inputs a scenario has, as typed; the future one has no competitor shares.
std::vector<std::pair<const char*, std::string>> typedInputs(const ScenarioFigures& figures) {
    const ScenarioInputs& in = figures.inputs;
    std::vector<std::pair<const char*, std::string>> inputs = {{"digitalQN", in.digitalQN},
                                                               {"fiber", in.fiber}};
    if (figures.tab == CalculationTab::current) {
        inputs.emplace_back("compititorReuseable", in.compititorReuseable);
    }
    inputs.emplace_back("velmoraStoreSingleUse", in.velmoraStoreSingleUse);
    if (figures.tab == CalculationTab::current) {
        inputs.emplace_back("compititorSingleUse", in.compititorSingleUse);
    }
    return inputs;
}

std::array<std::pair<const char*, double>, 5> results(const ScenarioCost& cost) {
    return {{{"avgCapital", cost.avgCapital},
             {"avgCleaningCost", cost.avgCleaningCost},
             {"avgSingleUse", cost.avgSingleUse},
             {"avgCPP", cost.avgCPP},
             {"avgServiceCost", cost.avgServiceCost}}};
}

std::array<std::pair<const char*, std::optional<double>>, 3> breakEvenPoints(
    const ComparisonExport& out) {
    return {{{"breakEvenCasesPerMonth", out.breakEvenCasesPerMonth},
             {"breakEvenSingleUsePrice", out.breakEvenSingleUsePrice},
             {"breakEvenProceduresPerRepair", out.breakEvenProceduresPerRepair}}};
}

class CsvWriter final {
public:
    explicit CsvWriter(CsvStyle style) : style(style) {}

    void record(std::string_view section, std::string_view scenario, std::string_view name,
                const std::string& valueCell, std::string_view sourceText = "") {
        const char separator = style.separator;
        out += text(section) + separator + text(scenario) + separator + text(name) + separator +
               valueCell + separator + text(sourceText) + "\r\n";
    }
    std::string text(std::string_view cell) const { return ComparisonExport::csvText(cell, style); }
    std::string number(double value) const { return ComparisonExport::csvNumber(value, style); }

    const CsvStyle style;
    std::string out;
};

}  // namespace

std::optional<ComparisonExport::Missing> ComparisonExport::missing() const {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const bool isCurrent = tab == CalculationTab::current;
        const auto& scenario = isCurrent ? current : future;
        const auto& refused = isCurrent ? currentRefused : futureRefused;
        if (refused) {
            switch (*refused) {
                case ScenarioValidation::Refusal::cases:
                    return Missing{tab, Gap::cases};
                case ScenarioValidation::Refusal::shareRange:
                    return Missing{tab, Gap::shareRange};
                case ScenarioValidation::Refusal::shares:
                    return Missing{tab, Gap::shares};
            }
        }
        if (!scenario) return Missing{tab, Gap::notCalculated};
        if (!std::isfinite(scenario->cost.avgCPP)) return Missing{tab, Gap::notFinite};
    }
    return std::nullopt;
}

const char* ComparisonExport::name(Gap why) {
    switch (why) {
        case Gap::notCalculated:
            return "notCalculated";
        case Gap::cases:
            return ScenarioValidation::name(ScenarioValidation::Refusal::cases);
        case Gap::shareRange:
            return ScenarioValidation::name(ScenarioValidation::Refusal::shareRange);
        case Gap::shares:
            return ScenarioValidation::name(ScenarioValidation::Refusal::shares);
        case Gap::notFinite:
            return "notFinite";
    }
    return "";
}

std::optional<ScenarioComparison::Savings> ComparisonExport::savings() const {
    if (missing()) return std::nullopt;
    return comparison.savings();
}

bool ComparisonExport::lifeCycleShown() const {
    return (current && current->lifeCycle) || (future && future->lifeCycle);
}

std::optional<std::pair<double, double>> ComparisonExport::lifeCycleSavings() const {
    const auto makers = savings();
    if (!makers) return std::nullopt;
    const auto& today = current->lifeCycleCost();
    const auto& proposed = future->lifeCycleCost();
    if (!today || !*today || !proposed || !*proposed) return std::nullopt;
    return std::pair(makers->perProcedure,
                     (*today)->costPerProcedure - (*proposed)->costPerProcedure);
}

void ComparisonExport::complete() {
    for (auto* scenario : {&current, &future}) {
        if (!*scenario) continue;
        auto& made = **scenario;
        made.lifeCycleResult.reset();
        if (!made.lifeCycle) continue;
        if (const auto inputs = LifeCycleInputs::of(made.figures, *made.lifeCycle))
            made.lifeCycleResult = LifeCycle::cost(*inputs);
    }
    environmentDifference.reset();
    for (auto* scenario : {&current, &future}) {
        if (!*scenario) continue;
        auto& made = **scenario;
        made.environmentResult.reset();
        if (environment)
            made.environmentResult =
                Environment::footprint(EnvironmentInputs::of(made.figures, *environment));
    }
    const auto footprintOf =
        [](const std::optional<Scenario>& scenario) -> const EnvironmentFootprint* {
        if (!scenario || !scenario->environmentResult || !*scenario->environmentResult)
            return nullptr;
        return &**scenario->environmentResult;
    };
    if (const auto* today = footprintOf(current), *proposed = footprintOf(future);
        today && proposed)
        environmentDifference = Environment::difference(*today, *proposed);
    breakEvenCasesPerMonth = breakEvenSingleUsePrice = breakEvenProceduresPerRepair = std::nullopt;
    sensitivity.clear();
    tornado.clear();
    sensitivityBase = exactSavingPerProcedure = 0;
    if (missing()) return;
    const auto cases = static_cast<double>(comparison.noOfcasesPerMonth);
    const ScenarioFigures& today = current->figures;
    const ScenarioFigures& proposed = future->figures;
    breakEvenCasesPerMonth = BreakEven::casesPerMonth(today, proposed);
    breakEvenSingleUsePrice = BreakEven::singleUsePrice(today, proposed, cases);
    breakEvenProceduresPerRepair = BreakEven::proceduresPerRepair(today, proposed, cases);
    if (cases <= 0) return;
    sensitivity = Sensitivity::table(today, proposed, cases);
    sensitivityBase = Sensitivity::saving(today, proposed, cases);
    tornado = Sensitivity::tornado(today, proposed, cases);
    exactSavingPerProcedure = Sensitivity::exactSaving(today, proposed, cases);
}

std::string ComparisonExport::csvNumber(double value, CsvStyle style) {
    return NumberWriter::cellNumber(value, std::string(1, style.decimalMark));
}

std::string ComparisonExport::csvText(std::string_view text, CsvStyle style) {
    std::string cell(text);
    // A spreadsheet reads these openings as a formula; a plain number stays a number.
    const bool formulaLike =
        !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
    if (formulaLike && !NumberText::decimal(cell)) cell.insert(0, 1, '\'');
    const char needsQuotes[] = {',', style.separator, '"', '\r', '\n', '\0'};
    if (cell.find_first_of(needsQuotes) == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string ComparisonExport::csv(CsvStyle style) const {
    CsvWriter writer(style);
    writer.record("section", "scenario", "name", "value", "source");
    for (const auto* scenario : {&current, &future}) {
        if (!*scenario) continue;
        const ScenarioFigures& figures = (*scenario)->figures;
        const char* name = scenarioName(figures.tab);
        for (const auto& [input, text] : typedInputs(figures))
            writer.record("input", name, input, writer.text(text));
        writer.record(
            "input", name, "noOfCases",
            NumberWriter::plainWholeNumber(static_cast<double>(figures.inputs.noOfCases)));
        writer.record("input", name, "serviceContract",
                      figures.inputs.serviceContract ? "on" : "off");
        for (const auto& [result, value] : results((*scenario)->cost))
            writer.record("result", name, result, writer.number(value));
    }
    const auto [threeYearCurrent, threeYearFuture] = comparison.threeYearTotals();
    writer.record("total", "current", "threeYear", writer.number(threeYearCurrent));
    writer.record("total", "future", "threeYear", writer.number(threeYearFuture));
    // No saving line without two finite costs: the reason in its place.
    if (const auto gap = missing()) {
        writer.record("refused", scenarioName(gap->tab), name(gap->why), "");
    } else {
        const auto savings = comparison.savings();
        writer.record("saving", "", "threeYear", writer.number(savings.threeYear));
        writer.record("saving", "", "perProcedure", writer.number(savings.perProcedure));
        writer.record("saving", "", "percent",
                      savings.percent ? writer.number(*savings.percent) : "");
        for (const auto& [point, value] : breakEvenPoints(*this))
            writer.record("comparison", "", point, value ? writer.number(*value) : "");
    }
    for (const auto* scenario : {&current, &future}) {
        if (!*scenario) continue;
        for (const auto& price : (*scenario)->figures.prices) {
            if (!price.used) continue;
            writer.record("price", scenarioName((*scenario)->figures.tab), price.title,
                          writer.number(price.value), csvSource(price));
        }
    }
    return writer.out;
}

namespace {

// A scenario's life-cycle view: its cost and parts, or the refusal's code ("notCalculated"
// for a scenario the maker's figures refused or do not have).
json lifeCycleJson(const std::optional<ComparisonExport::Scenario>& scenario) {
    const auto* cost =
        scenario && scenario->lifeCycleCost() ? &*scenario->lifeCycleCost() : nullptr;
    if (!cost || !*cost)
        return {{"refused", cost ? LifeCycle::code(cost->error()) : "notCalculated"}};
    const auto parts = [](const LifeCycleCost::Parts& of) {
        return json{{"capital", number(of.capital)},
                    {"contract", number(of.contract)},
                    {"reprocessingEquipment", number(of.reprocessingEquipment)},
                    {"perUse", number(of.perUse)}};
    };
    const LifeCycleCost& figures = **cost;
    json out = parts(figures.perProcedure);
    // The contract counted nothing because no fee was entered for it.
    out["contractFeeNotEntered"] = figures.contractFeeNotEntered;
    out["costPerProcedure"] = number(figures.costPerProcedure);
    out["yearlyCost"] = number(figures.yearlyCost);
    out["threeYearCost"] = number(figures.threeYearCost);
    out["yearly"] = parts(figures.yearly);
    return out;
}

json figuresJson(const EnvironmentFootprint::Figures& figures) {
    return {{"co2ePerProcedure", number(figures.co2ePerProcedure)},
            {"wastePerProcedure", number(figures.wastePerProcedure)},
            {"co2ePerYear", number(figures.co2ePerYear)},
            {"wastePerYear", number(figures.wastePerYear)},
            {"co2eOverThreeYears", number(figures.co2eOverThreeYears)},
            {"wasteOverThreeYears", number(figures.wasteOverThreeYears)}};
}

// A scenario's footprint, or the refusal's code ("notCalculated" for a scenario the maker's
// figures refused or do not have).
json environmentJson(const std::optional<ComparisonExport::Scenario>& scenario) {
    const auto* result =
        scenario && scenario->environmentResult ? &*scenario->environmentResult : nullptr;
    if (!result || !*result)
        return {{"refused", result ? std::string(Environment::code(result->error()))
                                   : std::string("notCalculated")}};
    return figuresJson((*result)->figures);
}

json environmentJson(const ComparisonExport& out) {
    const EnvironmentSettings& settings = *out.environment;
    json changed = json::array();
    for (const auto& parameter : EnvironmentPreset::changed(settings)) {
        const std::string_view scope = parameter.scopeKey();
        changed.push_back({{"scope", scope.empty() ? "site" : scope},
                           {"input", parameter.key()},
                           {"value", number(parameter.value(settings))}});
    }
    return {{"preset", EnvironmentPreset::code(settings.preset)},
            {"changed", changed},
            {"current", environmentJson(out.current)},
            {"future", environmentJson(out.future)},
            {"difference",
             out.environmentDifference ? figuresJson(*out.environmentDifference) : json(nullptr)}};
}

}  // namespace

json ComparisonExport::json() const {
    const auto [threeYearCurrent, threeYearFuture] = comparison.threeYearTotals();
    const auto savings = this->savings();
    const auto gap = missing();
    const auto saving = [&](double ScenarioComparison::Savings::*figure) {
        return savings ? number((*savings).*figure) : nlohmann::json(nullptr);
    };
    nlohmann::json out = {
        {"currency", currency},
        {"currentCPP", number(comparison.currentCPP)},
        {"futureCPP", number(comparison.futureCPP)},
        {"noOfcasesPerMonth", comparison.noOfcasesPerMonth},
        {"threeYearCurrent", number(threeYearCurrent)},
        {"threeYearFuture", number(threeYearFuture)},
        {"savings",
         {{"threeYear", saving(&ScenarioComparison::Savings::threeYear)},
          {"perProcedure", saving(&ScenarioComparison::Savings::perProcedure)},
          {"percent",
           savings && savings->percent ? number(*savings->percent) : nlohmann::json(nullptr)}}},
        {"refused",
         gap ? nlohmann::json{{"scenario", scenarioName(gap->tab)}, {"reason", name(gap->why)}}
             : nlohmann::json(nullptr)},
    };
    for (const auto& [name, value] : breakEvenPoints(*this))
        out[name] = value ? number(*value) : nlohmann::json(nullptr);
    for (const auto* scenario : {&current, &future}) {
        const char* name = scenario == &current ? "current" : "future";
        if (!*scenario) {
            out[name] = nullptr;
            out["inputs"][name] = nullptr;
            out["prices"][name] = nlohmann::json::array();
            continue;
        }
        const ScenarioFigures& figures = (*scenario)->figures;
        out[name] = resultsJson((*scenario)->cost);
        nlohmann::json inputs = nlohmann::json::object();
        for (const auto& [input, text] : typedInputs(figures))
            inputs[input] = text;
        inputs["noOfCases"] = figures.inputs.noOfCases;
        inputs["serviceContract"] = figures.inputs.serviceContract;
        out["inputs"][name] = inputs;
        nlohmann::json prices = nlohmann::json::array();
        for (const auto& price : figures.prices) {
            if (!price.used) continue;
            prices.push_back({{"title", price.title},
                              {"value", number(price.value)},
                              {"source", source(price)},
                              {"matched", price.matched}});
        }
        out["prices"][name] = prices;
    }
    if (lifeCycleShown())
        out["lifeCycle"] = {{"current", lifeCycleJson(current)}, {"future", lifeCycleJson(future)}};
    if (environmentShown()) out["environment"] = environmentJson(*this);
    return out;
}

nlohmann::json ComparisonExport::resultsJson(const ScenarioCost& cost) {
    nlohmann::json five = nlohmann::json::object();
    for (const auto& [result, value] : results(cost))
        five[result] = number(value);
    return five;
}

std::string ComparisonExport::jsonText(int indent) const {
    return json().dump(indent);
}
