#include "calculator/FiguresText.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "calculation/ComparisonExport.h"
#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/NumberFormatter.h"
#include "platform/TextKey.h"
#include "platform/UnicodeText.h"

std::string FiguresText::decimal(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    const std::string text = NumberFormatter("en", 0, decimals, NumberFormatter::Grouping::none)
                                 .string(value + 0.0)
                                 .value_or("0");
    return text == "-0" ? "0" : text;
}

std::string FiguresText::filled(std::string format, const std::string& value) {
    if (const auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

std::string FiguresText::filledFigure(std::string format, const std::string& figure) {
    const auto at = format.find("%@");
    if (at == std::string::npos) return format;
    const size_t after = at + 2;
    if (after < format.size() && format[after] == ' ') {
        format.replace(after, 1, NumberWriter::noBreakSpace);
    }
    format.replace(at, 2, figure);
    return format;
}

std::string FiguresText::saving(const char* savingKey, const char* extraCostKey, double value,
                                const std::optional<double>& percent) const {
    const bool extra = value < 0;
    std::string line =
        text(extra ? extraCostKey : savingKey) + ": " + numbers.amount(currency, std::fabs(value));
    if (percent) line += " (" + numbers.percent(std::fabs(*percent), 1) + ")";
    return line;
}

std::string FiguresText::threeYearSaving(const ScenarioComparison::Savings& savings) const {
    return saving(threeYearSavingKey, threeYearExtraCostKey, savings.threeYear, savings.percent);
}

std::string FiguresText::perProcedureSaving(const ScenarioComparison::Savings& savings) const {
    return saving(perProcedureSavingKey, perProcedureExtraCostKey, savings.perProcedure,
                  savings.percent);
}

std::string FiguresText::breakEven(std::optional<double> casesPerMonth) const {
    return text(breakEvenKey) + ": " +
           (casesPerMonth
                ? filledFigure(text(breakEvenValueKey), numbers.decimal(*casesPerMonth, 1))
                : text(breakEvenNoneKey));
}

std::vector<std::string> FiguresText::breakEvenLines(const ComparisonExport& compared) const {
    const auto& price = compared.breakEvenSingleUsePrice;
    const auto& procedures = compared.breakEvenProceduresPerRepair;
    return {
        breakEven(compared.breakEvenCasesPerMonth),
        text(breakEvenPriceKey) + ": " +
            (price ? numbers.amount(currency, *price, 2) : text(breakEvenPriceNoneKey)),
        text(breakEvenMtrKey) + ": " +
            (procedures ? filledFigure(text(breakEvenMtrValueKey), numbers.decimal(*procedures, 1))
                        : text(breakEvenMtrNoneKey))};
}

std::string FiguresText::tornadoLabel(const Sensitivity::Bar& bar) const {
    return Sensitivity::barLabel(bar, texts);
}

std::vector<std::string> FiguresText::modelScope(bool environmentShown) const {
    return ModelScope::lines(texts, environmentShown);
}

std::string FiguresText::sensitivityRow(const Sensitivity::Row& row) const {
    const char* factor =
        row.factor == Sensitivity::Factor::mtr ? sensitivityMtrKey : sensitivityCasesKey;
    const std::string sign = row.change < 0 ? NumberWriter::minusSign : "+";
    return text(factor) + " " + sign + numbers.percent(std::fabs(row.change) * 100, 0);
}

std::string FiguresText::amount(double value) const {
    return numbers.amount(currency, value);
}

std::string FiguresText::outside(const std::string& text) const {
    return outsideText == Outside::isolated ? UnicodeText::isolated(text) : text;
}

std::string FiguresText::readAsZero(const std::string& caption,
                                    const std::string& suggestion) const {
    return caption + ": " + filled(text(readAsZeroKey), outside(suggestion));
}

std::string FiguresText::mtrNote(double proceduresPerRepair) const {
    return filledFigure(text(mtrNoteKey), numbers.decimal(proceduresPerRepair, 2));
}

std::string FiguresText::zeroPriceNote(const std::string& title) const {
    return filled(text(zeroPriceNoteKey), outside(title));
}

std::string FiguresText::unmatchedPriceNote(const std::string& title) const {
    return text(unmatchedPriceKey) + ": " + outside(title);
}

std::string FiguresText::oldCatalogueNote(const std::string& day) const {
    return filled(text(oldCatalogueNoteKey), outside(day));
}

std::string FiguresText::usedPrice(const UsedPrice& price) const {
    // Every digit the calculation used, in the language's form.
    return outside(price.title) + ": " + numbers.decimal(price.value, 15) + " (" +
           text(price.modified() ? editedKey
                : price.matched  ? catalogueKey
                                 : unmatchedPriceKey) +
           ")";
}

std::string FiguresText::noSaving(const ComparisonExport::Missing& missing) const {
    using Gap = ComparisonExport::Gap;
    using Refusal = ScenarioValidation::Refusal;
    const char* reason = notCalculatedKey;
    switch (missing.why) {
        case Gap::notCalculated:
            break;
        case Gap::cases:
            reason = ScenarioValidation::key(Refusal::cases);
            break;
        case Gap::shareRange:
            reason = ScenarioValidation::key(Refusal::shareRange);
            break;
        case Gap::shares:
            reason = ScenarioValidation::key(Refusal::shares);
            break;
        case Gap::notFinite:
            reason = notFiniteKey;
            break;
    }
    const char* scenario = missing.tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                                  : TextKey::calculatorFutureUsage;
    return filled(text(noSavingKey), text(scenario) + ": " + text(reason));
}

std::vector<std::string> FiguresText::comparisonLines(const ComparisonExport& compared) const {
    const auto savings = compared.savings();
    if (!savings) return {noSaving(*compared.missing())};
    std::vector<std::string> lines = {threeYearSaving(*savings), perProcedureSaving(*savings)};
    for (auto& line : breakEvenLines(compared))
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> FiguresText::lifeCycleLines(const LifeCycleCost& cost) const {
    const auto cents = [&](const char* key, double value) {
        return text(key) + ": " + numbers.amount(currency, value, 2);
    };
    const auto& part = cost.perProcedure;
    // The contract's part, or why it counts nothing though its switch is on.
    const std::string contract =
        cost.contractFeeNotEntered ? text(TextKey::calculatorLifeCyclePartContract) + ": " +
                                         text(TextKey::calculatorLifeCycleContractFeeNotEntered)
                                   : cents(TextKey::calculatorLifeCyclePartContract, part.contract);
    return {
        cents(TextKey::calculatorLifeCycleCostPerProcedure, cost.costPerProcedure),
        cents(TextKey::calculatorLifeCyclePartCapital, part.capital),
        contract,
        cents(TextKey::calculatorLifeCyclePartReprocessingEquipment, part.reprocessingEquipment),
        cents(TextKey::calculatorLifeCyclePartPerUse, part.perUse),
        text(TextKey::calculatorLifeCycleYearlyCost) + ": " + amount(cost.yearlyCost),
        text(TextKey::calculatorLifeCycleThreeYearCost) + ": " + amount(cost.threeYearCost)};
}

std::string FiguresText::lifeCycleFavours(double makersSaving, double lifeCycleSaving) const {
    return LifeCycle::favours(texts, numbers, currency, makersSaving, lifeCycleSaving);
}

std::vector<std::string> FiguresText::lifeCycleScenario(const ComparisonExport& compared,
                                                        CalculationTab tab) const {
    const bool isCurrent = tab == CalculationTab::current;
    const auto& scenario = isCurrent ? compared.current : compared.future;
    const auto& refused = isCurrent ? compared.currentRefused : compared.futureRefused;
    const auto cost = scenario ? scenario->lifeCycleCost() : std::nullopt;
    if (cost && *cost) return lifeCycleLines(**cost);
    if (cost) return {texts.text(std::string(LifeCycle::reasonKey(cost->error())))};
    return {text(refused ? ScenarioValidation::key(*refused) : notCalculatedKey)};
}

std::optional<std::string> FiguresText::lifeCycleFavours(const ComparisonExport& compared) const {
    const auto savings = compared.lifeCycleSavings();
    if (!savings) return std::nullopt;
    return lifeCycleFavours(savings->first, savings->second);
}

std::vector<std::string> FiguresText::lifeCycleSection(const ComparisonExport& compared) const {
    if (!compared.lifeCycleShown()) return {};
    std::vector<std::string> lines = {text(TextKey::calculatorLifeCycleTitle)};
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        lines.push_back(text(tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                            : TextKey::calculatorFutureUsage));
        for (auto& line : lifeCycleScenario(compared, tab))
            lines.push_back(std::move(line));
    }
    if (auto favours = lifeCycleFavours(compared)) lines.push_back(std::move(*favours));
    return lines;
}

std::vector<std::string> FiguresText::environmentFigures(
    const EnvironmentFootprint::Figures& figures) const {
    const std::string co2e = text(TextKey::calculatorEnvironmentUnitCo2e);
    const std::string kg = text(TextKey::calculatorEnvironmentUnitWaste);
    const auto line = [&](const char* key, double value, int decimals, const std::string& unit) {
        return text(key) + ": " + NumberWriter::withUnit(numbers.decimal(value, decimals), unit);
    };
    return {
        line(TextKey::calculatorEnvironmentCo2ePerProcedure, figures.co2ePerProcedure, 3, co2e),
        line(TextKey::calculatorEnvironmentWastePerProcedure, figures.wastePerProcedure, 3, kg),
        line(TextKey::calculatorEnvironmentCo2ePerYear, figures.co2ePerYear, 1, co2e),
        line(TextKey::calculatorEnvironmentWastePerYear, figures.wastePerYear, 1, kg),
        line(TextKey::calculatorEnvironmentCo2eThreeYears, figures.co2eOverThreeYears, 1, co2e),
        line(TextKey::calculatorEnvironmentWasteThreeYears, figures.wasteOverThreeYears, 1, kg)};
}

std::vector<std::string> FiguresText::environmentInputs(const EnvironmentSettings& settings) const {
    std::vector<std::string> lines = {
        filled(text(TextKey::calculatorEnvironmentPresetLine),
               texts.text(std::string(EnvironmentPreset::nameKey(settings.preset))))};
    const auto changed = EnvironmentPreset::changed(settings);
    if (changed.empty()) lines.push_back(text(TextKey::calculatorEnvironmentUnchanged));
    for (const auto& parameter : changed)
        lines.push_back(
            filled(text(TextKey::calculatorEnvironmentChangedInput),
                   parameter.name(texts) + ": " + numbers.decimal(parameter.value(settings), 6)));
    return lines;
}

std::vector<std::string> FiguresText::environmentScenario(const ComparisonExport& compared,
                                                          CalculationTab tab) const {
    const bool isCurrent = tab == CalculationTab::current;
    const auto& scenario = isCurrent ? compared.current : compared.future;
    const auto& refused = isCurrent ? compared.currentRefused : compared.futureRefused;
    const auto* result =
        scenario && scenario->environmentResult ? &*scenario->environmentResult : nullptr;
    if (result && *result) return environmentFigures((*result)->figures);
    if (result) return {texts.text(std::string(Environment::reasonKey(result->error())))};
    return {text(refused ? ScenarioValidation::key(*refused) : notCalculatedKey)};
}

std::vector<std::string> FiguresText::environmentSection(const ComparisonExport& compared) const {
    if (!compared.environmentShown()) return {};
    std::vector<std::string> lines = {text(TextKey::calculatorEnvironmentTitle)};
    for (auto& line : environmentInputs(*compared.environment))
        lines.push_back(std::move(line));
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        lines.push_back(text(tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                            : TextKey::calculatorFutureUsage));
        for (auto& line : environmentScenario(compared, tab))
            lines.push_back(std::move(line));
    }
    if (compared.environmentDifference) {
        lines.push_back(text(TextKey::calculatorEnvironmentDifference));
        for (auto& line : environmentFigures(*compared.environmentDifference))
            lines.push_back(std::move(line));
    }
    lines.push_back(text(Environment::boundaryKey));
    lines.push_back(text(Environment::wasteFromMassesKey));
    return lines;
}

nlohmann::json FiguresText::json(const ComparisonExport& compared) const {
    nlohmann::json out = compared.json();
    out["modelScope"] = modelScope(compared.environmentShown());
    if (out.contains("lifeCycle")) {
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            auto& view = out["lifeCycle"][tab == CalculationTab::current ? "current" : "future"];
            if (view.contains("refused")) view["reason"] = lifeCycleScenario(compared, tab).front();
        }
    }
    if (out.contains("environment")) {
        auto& view = out["environment"];
        view["presetName"] =
            texts.text(std::string(EnvironmentPreset::nameKey(compared.environment->preset)));
        const auto changed = EnvironmentPreset::changed(*compared.environment);
        for (std::size_t at = 0; at < changed.size(); ++at)
            view["changed"][at]["name"] = changed[at].name(texts);
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            auto& scenario = view[tab == CalculationTab::current ? "current" : "future"];
            if (scenario.contains("refused"))
                scenario["reason"] = environmentScenario(compared, tab).front();
        }
        view["boundary"] = text(Environment::boundaryKey);
        view["wasteNote"] = text(Environment::wasteFromMassesKey);
    }
    return out;
}
