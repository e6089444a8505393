#include "ScenarioCommands.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "calculation/NumberText.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/AmountText.h"

namespace {

using nlohmann::json;

json figure(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

json toJson(const std::optional<ScenarioCost>& cost) {
    if (!cost) return nullptr;
    return {{"avgCapital", figure(cost->avgCapital)},
            {"avgCleaningCost", figure(cost->avgCleaningCost)},
            {"avgSingleUse", figure(cost->avgSingleUse)},
            {"avgCPP", figure(cost->avgCPP)},
            {"avgServiceCost", figure(cost->avgServiceCost)}};
}

std::optional<bool> contract(const CommandLine& line, const std::string& name) {
    const auto value = line.option(name).value_or("off");
    if (value == "on") return true;
    if (value == "off") return false;
    std::cerr << "--" << name << " takes on or off\n";
    return std::nullopt;
}

}  // namespace

std::string ScenarioCommands::text(const std::string& key) const {
    return dependencies.localization.localizedString(key);
}

std::string ScenarioCommands::currency() const {
    const auto country = dependencies.selectedCountry->countryModel();
    return country ? country->currency : "";
}

std::string ScenarioCommands::amount(double value) const {
    return AmountText::shown(currency(), value);
}

void ScenarioCommands::print(const ScenarioCost& cost) const {
    std::cout << text("Calcualtro.Capital") << ": " << amount(cost.avgCapital) << '\n'
              << text("Calcualtro.Cleaning.And.Reprocessing") << ": "
              << amount(cost.avgCleaningCost) << '\n'
              << text("Calcualtro.Single.Use") << ": " << amount(cost.avgSingleUse) << '\n'
              << text("Calcualtro.Service") << ": " << amount(cost.avgServiceCost) << '\n'
              << text("Calcualtro.AVG.Total.CPP") << ": " << amount(cost.avgCPP) << '\n';
}

std::optional<ScenarioCost> ScenarioCommands::run(bool current, const ScenarioInputs& inputs,
                                                  const std::string& casesText) {
    const bool valid =
        current
            ? ScenarioValidation::isCurrentScenarioValid(
                  casesText, inputs.digitalQN, inputs.fiber, inputs.compititorReuseable,
                  inputs.velmoraStoreSingleUse, inputs.compititorSingleUse)
            : ScenarioValidation::isFutureScenarioValid(inputs.noOfCases, inputs.digitalQN,
                                                        inputs.fiber, inputs.velmoraStoreSingleUse);
    if (!valid) return std::nullopt;
    const CalculationTab tab = current ? CalculationTab::current : CalculationTab::future;
    // The figures then differ from the catalogue's; say why, apart from the figures.
    if (UserEditedPriceInput(dependencies.defaults).editedPrice(tab)) {
        std::cerr << "the " << (current ? "current" : "future")
                  << " scenario uses the edited prices stored under "
                  << UserEditedPriceInput::key(tab) << '\n';
    }
    auto caller = std::make_shared<int>(0);
    std::optional<ScenarioCost> cost;
    auto done = [&](ScenarioCost result) { cost = result; };
    ScenarioCalculation(dependencies.store, dependencies.defaults, currency())
        .calculate(tab, inputs, caller, done);
    loop.runUntil([&] { return cost.has_value(); }, std::chrono::minutes(1));
    return cost;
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
                          current ? line.option("competitor-reusable").value_or("") : "",
                          line.option("single-use").value_or(""),
                          current ? line.option("competitor-single-use").value_or("") : "",
                          NumberText::integerOrZero(casesText),
                          *serviceContract};
    const auto cost = run(current, inputs, casesText);
    if (line.has("json")) {
        std::cout << toJson(cost).dump() << '\n';
    } else if (cost) {
        print(*cost);
    }
    if (!cost) {
        std::cerr << text("TextField.Invalid.Entry") << '\n';
        return 1;
    }
    return 0;
}

int ScenarioCommands::compare(const CommandLine& line) {
    const auto currentContract = contract(line, "contract");
    const auto futureContract = contract(line, "future-contract");
    if (!currentContract || !futureContract) return 2;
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
    const auto current = run(true, currentInputs, casesText);
    const auto future = run(false, futureInputs, casesText);
    // A refused scenario counts 0, as on the screen.
    ScenarioComparison comparison;
    comparison.noOfcasesPerMonth = cases;
    comparison.currentCPP = current ? ScenarioComparison::truncatedCPP(current->avgCPP) : 0;
    comparison.futureCPP = future ? ScenarioComparison::truncatedCPP(future->avgCPP) : 0;
    const auto [threeYearCurrent, threeYearFuture] = comparison.threeYearTotals();
    if (line.has("json")) {
        std::cout << json{{"current", toJson(current)},
                          {"future", toJson(future)},
                          {"currentCPP", comparison.currentCPP},
                          {"futureCPP", comparison.futureCPP},
                          {"threeYearCurrent", threeYearCurrent},
                          {"threeYearFuture", threeYearFuture}}
                         .dump()
                  << '\n';
    } else {
        for (const auto& [title, cost] : {std::pair{"Calculator.Current.Usage", current},
                                          std::pair{"Calculator.Future.Usage", future}}) {
            std::cout << text(title) << '\n';
            if (cost) {
                print(*cost);
            } else {
                std::cout << text("TextField.Invalid.Entry") << '\n';
            }
            std::cout << '\n';
        }
        std::cout << text("Calculator.Cost.Per.Procedure") << ": " << amount(comparison.currentCPP)
                  << " / " << amount(comparison.futureCPP) << '\n'
                  << text("Calculator.3.Years.Savings") << ": " << amount(threeYearCurrent) << " / "
                  << amount(threeYearFuture) << '\n';
    }
    if (!current || !future) {
        std::cerr << text("TextField.Invalid.Entry") << '\n';
        return 1;
    }
    return 0;
}
