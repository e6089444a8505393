#include "ReportCommands.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "calculation/ComparisonExport.h"
#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/TerminalText.h"
#include "reports/ReportHistory.h"
#include "reports/ReportInputsFile.h"

namespace {

std::string number(double value) {
    const std::string text = ComparisonExport::csvNumber(value);
    return text.empty() ? "not a number" : text;
}

void printPrice(const UsedPrice& price) {
    std::cout << "    " << TerminalText::escaped(price.title) << ": " << number(price.value) << " ("
              << (price.modified() ? "edited" : "catalogue")
              << (price.matched ? "" : ", no catalogue entry matches")
              << (price.used ? "" : ", no weight") << ")\n";
}

// The life-cycle view as the report was saved with it: off, or its settings and the prices
// only it takes.
void printLifeCycle(const ReportInputs::Scenario& scenario) {
    if (!scenario.lifeCycle) {
        std::cout << "  life-cycle view: off\n";
        return;
    }
    const LifeCycleSettings& settings = *scenario.lifeCycle;
    std::cout << "  life-cycle view: service life " << settings.serviceLifeYears
              << " years, contract fee "
              << (settings.contractFee ? number(*settings.contractFee) + " a year" : "not entered")
              << ", equipment cost " << number(settings.equipmentCost) << " a year, discount rate "
              << number(settings.discountRatePercent) << " %\n";
    if (scenario.lifeCyclePrices.empty()) return;
    std::cout << "  life-cycle prices:\n";
    for (const UsedPrice& price : scenario.lifeCyclePrices)
        printPrice(price);
}

// The environmental view as the report was saved with it: off, or the study its inputs start
// from and each input changed from that study's, in the plain form.
void printEnvironment(const std::optional<EnvironmentSettings>& settings) {
    if (!settings) {
        std::cout << "environmental view: off\n";
        return;
    }
    std::cout << "environmental view: preset " << EnvironmentPreset::code(settings->preset);
    const auto changed = EnvironmentPreset::changed(*settings);
    for (std::size_t at = 0; at < changed.size(); ++at) {
        const std::string_view scope = changed[at].scopeKey();
        std::cout << (at == 0 ? ", changed: " : ", ") << scope << (scope.empty() ? "" : ".")
                  << changed[at].key() << " " << number(changed[at].value(*settings));
    }
    std::cout << '\n';
}

void printScenario(const char* name, const std::optional<ReportInputs::Scenario>& scenario) {
    if (!scenario) {
        std::cout << name << ": not calculated\n";
        return;
    }
    const ScenarioInputs& in = scenario->inputs;
    std::cout << name << ":\n"
              << "  shares: digital " << TerminalText::escaped(in.digitalQN) << ", fibre "
              << TerminalText::escaped(in.fiber) << ", single-use "
              << TerminalText::escaped(in.velmoraStoreSingleUse);
    if (name == std::string("current")) {
        std::cout << ", competitor reusable " << TerminalText::escaped(in.compititorReuseable)
                  << ", competitor single-use " << TerminalText::escaped(in.compititorSingleUse);
    }
    std::cout << "\n  cases per month: " << in.noOfCases
              << "\n  service contract: " << (in.serviceContract ? "on" : "off")
              << "\n  price form: " << (scenario->editedPrice ? "edited" : "catalogue")
              << "\n  prices:\n";
    for (const UsedPrice& price : scenario->prices)
        printPrice(price);
    const ScenarioCost& cost = scenario->results;
    std::cout << "  cost per procedure: " << number(cost.avgCPP)
              << "\n  capital: " << number(cost.avgCapital)
              << "\n  cleaning and reprocessing: " << number(cost.avgCleaningCost)
              << "\n  service: " << number(cost.avgServiceCost)
              << "\n  single use: " << number(cost.avgSingleUse) << '\n';
    printLifeCycle(*scenario);
}

}  // namespace

int ReportCommands::run(const std::vector<std::string>& words) {
    if (!words.empty() && words[0] == "list" && words.size() <= 2) {
        return list({words.begin() + 1, words.end()});
    }
    if (words.size() == 1 && words[0] == "sync") return sync();
    std::cerr << "usage: velmora-cli reports list [SEARCH] | reports sync\n";
    return 2;
}

// Every text of a report, its file name included, came from outside: printed escaped
// (TerminalText), but for --json, whose encoding escapes them.
int ReportCommands::inputs(const std::vector<std::string>& words, bool json) {
    if (words.size() != 2 || words[0] != "inputs") {
        std::cerr << "usage: velmora-cli report inputs FILE.pdf [--json]\n";
        return 2;
    }
    const std::filesystem::path file = words[1];
    // Each fault said once, here, with the file as it was named.
    auto read = ReportInputsFile::read(file, false);
    if (!read) {
        if (read.error().kind == ReportInputsFile::ReadError::Kind::none) {
            std::cerr << TerminalText::escaped(file.string())
                      << " carries no inputs (saved before reports kept them)\n";
        } else {
            std::cerr << TerminalText::escaped(file.string()) << ": "
                      << TerminalText::escaped(read.error().detail) << '\n';
        }
        return 1;
    }
    const ReportInputs& report = *read;
    if (json) {
        std::cout << report.jsonText(2) << '\n';
        return 0;
    }
    std::cout << "saved by: velmora " << TerminalText::escaped(report.appVersion) << '\n'
              << "country: " << TerminalText::escaped(report.countryName) << " ("
              << TerminalText::escaped(report.countryCode) << "), currency "
              << TerminalText::escaped(report.currency) << '\n'
              << "language: " << TerminalText::escaped(report.language) << '\n'
              << "catalogue of: "
              << (report.lastUpdate.empty() ? "unknown" : TerminalText::escaped(report.lastUpdate))
              << '\n';
    printScenario("current", report.current);
    printScenario("future", report.future);
    printEnvironment(report.environment);
    return 0;
}

int ReportCommands::list(const std::vector<std::string>& words) {
    auto history = ReportHistory::create(dependencies.service, dependencies.store,
                                         dependencies.defaults, dependencies.texts, {});
    history->appeared();
    if (!words.empty()) history->searchEnded(words[0]);
    for (std::size_t row = 0; row < history->numberOfRows(); ++row) {
        const auto info = history->row(row);
        std::cout << TerminalText::escaped(info.name) << '\t'
                  << TerminalText::escaped(info.description) << '\t'
                  << TerminalText::escaped(info.date) << '\t'
                  << (info.location ? TerminalText::escaped(info.location->filename().string())
                                    : "")
                  << '\n';
    }
    return 0;
}

int ReportCommands::sync() {
    ReportHistory::Display display;
    display.showToast = [](const std::string& text) { std::cout << text << '\n'; };
    auto history = ReportHistory::create(dependencies.service, dependencies.store,
                                         dependencies.defaults, dependencies.texts, display);
    history->appeared();  // as the screen has appeared before its sync button is pressed
    std::optional<ReportHistory::SyncSummary> summary;
    history->syncUnsentReports([&](ReportHistory::SyncSummary result) { summary = result; });
    if (!loop.runUntil([&] { return summary.has_value(); }, std::chrono::minutes(5))) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (!summary->fetched) {
        std::cerr << "the saved reports could not be read\n";
        return 1;
    }
    std::cerr << "unsent " << summary->found << ", sent " << summary->sent << ", accepted "
              << summary->marked << '\n';
    return summary->marked == summary->found ? 0 : 1;
}
