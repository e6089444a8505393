#include "ScenarioCommands.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "calculation/BreakEven.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/LifeCycle.h"
#include "calculation/LifeCycleInputs.h"
#include "calculation/ModelScope.h"
#include "calculation/PriceLookup.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/AmountText.h"
#include "calculator/CalculatorViewModel.h"
#include "calculator/FiguresText.h"
#include "platform/AtomicFile.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"
#include "platform/TerminalText.h"
#include "platform/TextKey.h"
#include "reports/ComparisonWorkbook.h"
#include "session/UserSelectedCountry.h"

namespace {

using nlohmann::json;

json figure(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

// The screen's note for each weighed price the catalogue had no entry for.
void printUnmatched(const FiguresText& texts, const ComparisonExport::Scenario& scenario) {
    for (const auto& price : scenario.figures.prices) {
        if (price.used && !price.matched)
            std::cout << texts.unmatchedPriceNote(TerminalText::escaped(price.title)) << '\n';
    }
}

std::optional<bool> contract(const CommandLine& line, const std::string& name) {
    const auto value = line.option(name).value_or("off");
    if (value == "on") return true;
    if (value == "off") return false;
    std::cerr << "--" << name << " takes on or off\n";
    return std::nullopt;
}

}  // namespace

std::string ScenarioCommands::currency() const {
    const auto country = dependencies.selectedCountry->countryModel();
    return country ? country->currency : "";
}

// The currency is the service's text: escaped for the terminal.
std::string ScenarioCommands::amount(double value) const {
    return AmountText::shown(TerminalText::escaped(currency()), value);
}

void ScenarioCommands::print(const ScenarioCost& cost) const {
    std::cout << dependencies.texts(TextKey::calcualtroCapital) << ": " << amount(cost.avgCapital)
              << '\n'
              << dependencies.texts(TextKey::calcualtroCleaningAndReprocessing) << ": "
              << amount(cost.avgCleaningCost) << '\n'
              << dependencies.texts(TextKey::calcualtroSingleUse) << ": "
              << amount(cost.avgSingleUse) << '\n'
              << dependencies.texts(TextKey::calcualtroService) << ": "
              << amount(cost.avgServiceCost) << '\n'
              << dependencies.texts(TextKey::calcualtroAVGTotalCPP) << ": " << amount(cost.avgCPP)
              << '\n';
}

ScenarioRecord ScenarioCommands::run(CalculationTab tab, const ScenarioInputs& inputs,
                                     std::uint64_t sequence) {
    ScenarioRecord record;
    record.tab = tab;
    record.inputs = inputs;
    record.casesPerMonth = inputs.noOfCases;
    record.sequence = sequence;
    record.refused = ScenarioValidation::refusal(tab, inputs);
    if (record.refused) return record;
    const bool current = tab == CalculationTab::current;
    // The figures then differ from the catalogue's; say why, apart from the figures.
    if (UserEditedPriceInput(dependencies.defaults).editedPrice(tab)) {
        std::cerr << "the " << (current ? "current" : "future")
                  << " scenario uses the edited prices stored under "
                  << UserEditedPriceInput::key(tab) << '\n';
    }
    auto caller = std::make_shared<int>(0);
    auto done = [&](ScenarioCost cost, ScenarioFigures figures) {
        record.run = ComparisonExport::Scenario{std::move(figures), cost};
    };
    ScenarioCalculation(dependencies.store, dependencies.defaults, currency())
        .calculateWithFigures(tab, inputs, caller, done);
    loop.runUntil([&] { return record.run.has_value(); }, std::chrono::minutes(1));
    return record;
}

int ScenarioCommands::calculate(const CommandLine& line) {
    if (line.words().size() != 1 || (line.words()[0] != "current" && line.words()[0] != "future")) {
        std::cerr << "usage: velmora-cli calculate current|future [options]\n";
        return 2;
    }
    const bool current = line.words()[0] == "current";
    const auto serviceContract = contract(line, "contract");
    if (!serviceContract) return 2;
    const std::string casesText = line.option("cases").value_or("");
    ScenarioInputs inputs{line.option("digital").value_or(""),
                          line.option("fiber").value_or(""),
                          line.option("competitor-reusable").value_or(""),
                          line.option("single-use").value_or(""),
                          line.option("competitor-single-use").value_or(""),
                          NumberText::integerOrZero(casesText),
                          *serviceContract};
    const ScenarioRecord result =
        run(current ? CalculationTab::current : CalculationTab::future, inputs, 1);
    const auto cost = result.run ? std::optional(result.run->cost) : std::nullopt;
    if (line.has("json")) {
        std::cout << (cost ? ComparisonExport::resultsJson(*cost) : json(nullptr)).dump() << '\n';
    } else if (cost) {
        print(*cost);
        printUnmatched(FiguresText(dependencies.texts, currency()), *result.run);
    }
    if (!cost) {
        std::cerr << dependencies.texts(TextKey::textFieldInvalidEntry) << '\n';
        if (result.refused)
            std::cerr << dependencies.texts(ScenarioValidation::key(*result.refused)) << '\n';
        return 1;
    }
    return 0;
}

std::optional<ComparisonExport> ScenarioCommands::both(const CommandLine& line) {
    const auto currentContract = contract(line, "contract");
    const auto futureContract = contract(line, "future-contract");
    if (!currentContract || !futureContract) return std::nullopt;
    const std::string casesText = line.option("cases").value_or("");
    const std::int64_t cases = NumberText::integerOrZero(casesText);
    const ScenarioInputs currentInputs{line.option("digital").value_or(""),
                                       line.option("fiber").value_or(""),
                                       line.option("competitor-reusable").value_or(""),
                                       line.option("single-use").value_or(""),
                                       line.option("competitor-single-use").value_or(""),
                                       cases,
                                       *currentContract};
    const ScenarioInputs futureInputs{line.option("future-digital").value_or(""),
                                      line.option("future-fiber").value_or(""),
                                      "",
                                      line.option("future-single-use").value_or(""),
                                      "",
                                      cases,
                                      *futureContract};
    ScenarioRecord::Setting setting{currency()};
    if (const auto country = UserSelectedCountry(dependencies.defaults).countryModel())
        setting.country = country->name;
    if (line.has("life-cycle")) {
        setting.currentLifeCycle = lifeCycleSettings(line, CalculationTab::current);
        setting.futureLifeCycle = lifeCycleSettings(line, CalculationTab::future);
    }
    if (line.has("environment")) setting.environment = environmentSettings(line);
    // One count for both, handed over with the later (future) record.
    return ScenarioRecord::compared(run(CalculationTab::current, currentInputs, 1),
                                    run(CalculationTab::future, futureInputs, 2),
                                    std::move(setting));
}

namespace {

// The options that carry a share, each a number or empty.
std::optional<std::string> refusedShares(const CommandLine& line, const std::string& command) {
    for (const char* option :
         {"digital", "fiber", "competitor-reusable", "single-use", "competitor-single-use",
          "future-digital", "future-fiber", "future-single-use"}) {
        const auto value = line.option(option);
        if (value && !value->empty() && !NumberText::decimal(*value)) {
            return "velmora-cli " + command + ": --" + option +
                   " takes a share in percent, such as 40 (or nothing)";
        }
    }
    return std::nullopt;
}

// The environmental view's options: each goes with --environment; the preset is one of the
// studies; the inputs are finite numbers of 0 or more, and uses per life above 0 (a reusable
// scope lasts at least one use).
std::optional<std::string> refusedEnvironment(const CommandLine& line) {
    for (const char* option : {"preset", "grid-factor", "reprocessing-kwh", "uses-per-life"}) {
        if (line.has(option) && !line.has("environment"))
            return std::string("velmora-cli compare: --") + option + " goes with --environment";
    }
    if (const auto preset = line.option("preset"); preset && !EnvironmentPreset::named(*preset)) {
        std::string known;
        for (const auto id : EnvironmentPreset::all())
            known +=
                std::string(known.empty() ? "" : " or ") + std::string(EnvironmentPreset::code(id));
        return "velmora-cli compare: --preset takes " + known;
    }
    const std::pair<const char*, const char*> inputs[] = {
        {"grid-factor", "kg CO2e per kWh, 0 or more, such as 0.3"},
        {"reprocessing-kwh", "kWh per cycle, 0 or more, such as 1.2"},
        {"uses-per-life", "uses above 0, such as 180"}};
    for (const auto& [option, takes] : inputs) {
        const auto value = line.option(option);
        if (!value) continue;
        const auto number = NumberText::decimal(*value);
        const bool usesPerLife = std::string_view(option) == "uses-per-life";
        if (!number || !std::isfinite(*number) || *number < 0 || (usesPerLife && *number == 0))
            return std::string("velmora-cli compare: --") + option + " takes " + takes +
                   ", given " + *value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ScenarioCommands::refusedCalculation(const CommandLine& line) {
    // The future mix has only the maker's scopes: a competitor's share given for it
    // would count for nothing.
    if (auto refused = refusedShares(line, "calculate")) return refused;
    if (line.words().size() != 1 || line.words()[0] != "future") return std::nullopt;
    for (const char* competitor : {"competitor-reusable", "competitor-single-use"}) {
        if (line.has(competitor)) {
            return std::string("velmora-cli calculate future: unknown option --") + competitor +
                   "; its options: --digital, --fiber, --single-use, --cases, --contract, "
                   "--json, --help";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioCommands::refusedSensitivity(const CommandLine& line) {
    return refusedShares(line, "sensitivity");
}

std::optional<std::string> ScenarioCommands::refusedComparison(const CommandLine& line) {
    if (auto refused = refusedShares(line, "compare")) return refused;
    if (line.has("json") && line.has("csv"))
        return "velmora-cli compare: --json and --csv exclude each other";
    if (line.has("csv-locale") && !line.has("csv"))
        return "velmora-cli compare: --csv-locale goes with --csv";
    if (line.has("xlsx") && line.option("xlsx")->empty())
        return "velmora-cli compare: --xlsx takes a file name";
    // The life-cycle view's options, and whether each takes whole years or any number.
    const std::pair<const char*, bool> lifeCycleOptions[] = {
        {"life-years", true},      {"future-life-years", true},
        {"contract-fee", false},   {"future-contract-fee", false},
        {"equipment-cost", false}, {"future-equipment-cost", false},
        {"discount-rate", false}};
    for (const auto& [option, years] : lifeCycleOptions) {
        if (!line.has(option)) continue;
        const std::string named = std::string("velmora-cli compare: --") + option;
        if (!line.has("life-cycle")) return named + " goes with --life-cycle";
        const std::string value = *line.option(option);
        if (years && !NumberText::integer(value)) return named + " takes whole years, such as 3";
        const auto number = NumberText::decimal(value);
        if (!years && !(number && std::isfinite(*number)))
            return named + " takes a number, such as 1200";
    }
    return refusedEnvironment(line);
}

int ScenarioCommands::compare(const CommandLine& line) {
    auto compared = both(line);
    if (!compared) return 2;
    const auto cost = [](const std::optional<ComparisonExport::Scenario>& scenario) {
        return scenario ? std::optional(scenario->cost) : std::nullopt;
    };
    const auto current = cost(compared->current);
    const auto future = cost(compared->future);
    const bool refused = compared->currentRefused || compared->futureRefused;
    // A refused scenario, or a cost that is no finite number: the saving lines say why, and
    // no format gives a figure for it (the JSON names it; nothing else is written).
    const auto missing = compared->missing();
    const auto [threeYearCurrent, threeYearFuture] = compared->comparison.threeYearTotals();
    const auto scope = ModelScope::lines(dependencies.texts, compared->environmentShown());
    if (line.has("json")) {
        std::cout << FiguresText(dependencies.texts, currency()).json(*compared).dump() << '\n';
    } else if (line.has("csv")) {
        std::cout << compared->csv(line.has("csv-locale")
                                       ? CsvStyle::forLanguage(dependencies.texts.languageCode())
                                       : CsvStyle{});
    } else {
        const FiguresText figuresText(dependencies.texts, TerminalText::escaped(currency()));
        const std::pair<const char*, CalculationTab> scenarios[] = {
            {TextKey::calculatorCurrentUsage, CalculationTab::current},
            {TextKey::calculatorFutureUsage, CalculationTab::future}};
        for (const auto& [title, tab] : scenarios) {
            const bool isCurrent = tab == CalculationTab::current;
            const auto& scenarioCost = isCurrent ? current : future;
            const auto& why = isCurrent ? compared->currentRefused : compared->futureRefused;
            std::cout << dependencies.texts(title) << '\n';
            if (scenarioCost) {
                print(*scenarioCost);
                printUnmatched(figuresText, *(isCurrent ? compared->current : compared->future));
            } else {
                std::cout << dependencies.texts(TextKey::textFieldInvalidEntry) << '\n';
                if (why) std::cout << dependencies.texts(ScenarioValidation::key(*why)) << '\n';
            }
            std::cout << '\n';
        }
        std::cout << dependencies.texts(TextKey::calculatorCostPerProcedure) << ": "
                  << amount(compared->comparison.currentCPP) << " / "
                  << amount(compared->comparison.futureCPP) << '\n'
                  << dependencies.texts(TextKey::calculator3YearsSavings) << ": "
                  << amount(threeYearCurrent) << " / " << amount(threeYearFuture) << '\n';
        for (const auto& saying : figuresText.comparisonLines(*compared))
            std::cout << saying << '\n';
        std::cout << '\n' << dependencies.texts(ModelScope::titleKey) << '\n';
        for (const auto& statement : scope)
            std::cout << statement << '\n';
        for (const auto& section :
             {figuresText.lifeCycleSection(*compared), figuresText.environmentSection(*compared)}) {
            if (!section.empty()) std::cout << '\n';
            for (const auto& saying : section)
                std::cout << saying << '\n';
        }
    }
    if (missing) {
        // Nothing is written for a refused comparison.
        if (refused) std::cerr << dependencies.texts(TextKey::textFieldInvalidEntry) << '\n';
        std::cerr
            << FiguresText(dependencies.texts, TerminalText::escaped(currency())).noSaving(*missing)
            << '\n';
        return 1;
    }
    if (const auto file = line.option("xlsx"); file && !writeWorkbook(*compared, *file)) return 1;
    return 0;
}

LifeCycleSettings ScenarioCommands::lifeCycleSettings(const CommandLine& line, CalculationTab tab) {
    // Options checked as numbers before anything ran (refusedComparison); a value out of
    // range is the view's own refusal, with its reason.
    const std::string prefix = tab == CalculationTab::current ? "" : "future-";
    const auto number = [&](const std::string& option) -> std::optional<double> {
        const auto value = line.option(option);
        if (!value) return std::nullopt;
        return NumberText::decimalOrZero(*value);
    };
    LifeCycleSettings settings;
    settings.serviceLifeYears =
        NumberText::integerOrZero(line.option(prefix + "life-years").value_or("3"));
    // No fee given: none entered, which every face says.
    settings.contractFee = number(prefix + "contract-fee");
    settings.equipmentCost = number(prefix + "equipment-cost").value_or(0);
    settings.discountRatePercent = number("discount-rate").value_or(0);
    return settings;
}

EnvironmentSettings ScenarioCommands::environmentSettings(const CommandLine& line) {
    // Options checked before anything ran (refusedComparison).
    const auto preset = EnvironmentPreset::named(line.option("preset").value_or("davis-2018"));
    EnvironmentSettings settings = EnvironmentPreset::settings(*preset);
    const auto number = [&](const char* option) -> std::optional<double> {
        const auto value = line.option(option);
        if (!value) return std::nullopt;
        return NumberText::decimalOrZero(*value);
    };
    if (const auto grid = number("grid-factor")) settings.gridFactor = *grid;
    for (auto& scope : settings.reusable) {
        if (const auto kwh = number("reprocessing-kwh")) scope.reprocessingKwh = *kwh;
        if (const auto uses = number("uses-per-life")) scope.usesPerLife = *uses;
    }
    return settings;
}

bool ScenarioCommands::writeWorkbook(const ComparisonExport& compared,
                                     const std::string& file) const {
    const ComparisonWorkbook workbook(
        compared, dependencies.defaults.string(CalculatorViewModel::lastUpdateKey).value_or(""),
        dependencies.texts);
    const auto bytes = workbook.bytes();
    const auto written = bytes ? AtomicFile::replaceRegular(file, *bytes, 0644)
                               : Result<void, std::string>(Failure{bytes.error()});
    if (!written) {
        std::cerr << "velmora-cli compare: the workbook " << file
                  << " could not be written: " << written.error() << '\n';
        return false;
    }
    return true;
}

int ScenarioCommands::sensitivity(const CommandLine& line) {
    const auto compared = both(line);
    if (!compared) return 2;
    if (const auto missing = compared->missing()) {
        // The reason as compare gives it: a refused scenario, or a cost that is no number.
        std::cerr
            << FiguresText(dependencies.texts, TerminalText::escaped(currency())).noSaving(*missing)
            << '\n';
        if (line.has("json")) std::cout << "null\n";
        return 1;
    }
    const double base = compared->sensitivityBase;
    const auto& rows = compared->sensitivity;
    const auto& tornado = compared->tornado;
    if (line.has("json")) {
        json out = {{"casesPerMonth", compared->comparison.noOfcasesPerMonth},
                    {"savingPerProcedure", figure(base)},
                    {"rows", json::array()}};
        for (const auto& row : rows) {
            out["rows"].push_back(
                {{"factor", row.factor == Sensitivity::Factor::mtr ? "mtr" : "casesPerMonth"},
                 {"change", row.change},
                 {"savingPerProcedure", figure(row.savingPerProcedure)}});
        }
        out["tornado"] = {{"change", Sensitivity::tornadoChange},
                          {"savingPerProcedure", figure(compared->exactSavingPerProcedure)},
                          {"bars", json::array()}};
        for (const auto& bar : tornado) {
            json scenarios = json::array();
            if (bar.inCurrent) scenarios.push_back("current");
            if (bar.inFuture) scenarios.push_back("future");
            out["tornado"]["bars"].push_back(
                {{"input", bar.figure ? ScenarioFigures::name(*bar.figure) : "casesPerMonth"},
                 {"scenarios", scenarios},
                 {"title", bar.title},
                 {"lower", figure(bar.lower)},
                 {"higher", figure(bar.higher)}});
        }
        std::cout << out.dump() << '\n';
        return 0;
    }
    const FiguresText figures(dependencies.texts, TerminalText::escaped(currency()));
    std::cout << dependencies.texts(FiguresText::sensitivityTitleKey) << '\n'
              << dependencies.texts(FiguresText::sensitivityBaseKey) << ": " << figures.amount(base)
              << '\n';
    for (const auto& row : rows)
        std::cout << figures.sensitivityRow(row) << ": " << figures.amount(row.savingPerProcedure)
                  << '\n';
    std::cout << '\n' << dependencies.texts(FiguresText::tornadoTitleKey) << '\n';
    for (const auto& bar : tornado) {
        std::cout << figures.tornadoLabel(bar) << ": " << figures.amount(bar.lower) << " / "
                  << figures.amount(bar.higher) << '\n';
    }
    return 0;
}
