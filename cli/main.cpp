// velmora-cli: the calculator's session, catalogue and scenario logic without a
// window, over the same folders (VELMORA_HOME) as the app.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "CommandLine.h"
#include "EditPriceCommands.h"
#include "ReportCommands.h"
#include "ScenarioCommands.h"
#include "SessionCommands.h"
#include "platform/Configuration.h"
#include "platform/FileLocations.h"
#include "platform/RunLoop.h"
#include "platform/StringTable.h"
#include "platform/TerminalText.h"
#include "reports/VelmoraFileManager.h"
#include "session/UserAuthorization.h"
#include "shell/AppDependencies.h"

namespace {

const char* const usage = R"(usage: velmora-cli COMMAND [options]

commands:
  sign-in ADDRESS          sign in with an address the service knows
  countries                the signed-in user's countries (name, code, currency)
  select-country NAME      choose a country and download its catalogue
  download                 download the catalogue of the current country
  calculate current --digital N --fiber N --competitor-reusable N --single-use N
            --competitor-single-use N --cases N --contract on|off [--json]
  calculate future --digital N --fiber N --single-use N --cases N --contract on|off [--json]
  compare  (the current options) --future-digital N --future-fiber N
           --future-single-use N --future-contract on|off [--json | --csv [--csv-locale]]
           [--xlsx FILE]
           with the saving, the break-even volume (breakEvenCasesPerMonth, null when
           none in 1-1,000 cases a month), the future single-use price
           (breakEvenSingleUsePrice, 0 to 5 times its price) and repair interval
           (breakEvenProceduresPerRepair, 1-1,000) at which both cost the same,
           and, in JSON and CSV, the prices used; --csv-locale separates with ";"
           and writes "," as the decimal mark where the language in use does
           (German, French, Spanish); --xlsx also writes the comparison as a
           workbook whose Model sheet recalculates from its Inputs; beside the
           figures, what they count and how (JSON: modelScope)
           [--life-cycle [--life-years N] [--future-life-years N] [--contract-fee X]
           [--future-contract-fee X] [--equipment-cost X] [--future-equipment-cost X]
           [--discount-rate R]]
           adds the life-cycle view (JSON: lifeCycle): each reusable scope's whole
           capital over its service life (default 3 years), your contract's yearly fee
           while the contract switch is on (none given: none counted, and said so),
           the reprocessing equipment's yearly cost (default 0), and the exact cost of
           each use; it never changes the maker's figures
           [--environment [--preset davis-2018|thone-2024] [--grid-factor X]
           [--reprocessing-kwh X] [--uses-per-life N]]
           adds the environmental view (JSON: environment): each scenario's kg CO2e
           and kg of waste per procedure, per year and over three years, and the
           difference future - current, from a published study's figures (default
           Davis 2018); --reprocessing-kwh and --uses-per-life apply to every reusable
           scope; the preset and every changed input are named, and what the view
           counts and leaves out is said beside it; it never changes the maker's figures
  sensitivity (the compare options) [--json]
           the saving per procedure as MTR and the cases per month move by
           -50 %, -25 %, +25 % and +50 %; then each price used, repair interval
           and the cases per month moved alone by -25 % and +25 %, widest
           spread first (tornado)
           calculate and compare take a scenario's prices from its form stored by
           edit-prices when there is one, else from the catalogue
  edit-prices current|future [--set INDEX=TEXT]... [--json]
                           the scenario's price form (stored, else catalogue defaults):
                           row index, heading, value, shown or hidden; --set edits a row
                           (repeatable) and stores the form; --json prints it as stored
  edit-prices current|future --clear
                           remove the scenario's stored form
  reports list [SEARCH]    the saved reports, as the history lists them
  reports sync             upload the figures of the signed-in user's unsent reports
  report inputs FILE.pdf [--json]
                           what a saved report was calculated from (shares, cases,
                           switches, every price and its origin, the life-cycle and
                           environmental views' settings, the catalogue's date)
  sign-out                 sign out; the catalogue and the reports stay
  help                     this text
  --version                the version, and the resources folder with its languages

Every command takes --help.
)";

// The version, then where the string tables are read from and the languages that load
// there: what support asks first of an installed copy.
int version() {
    std::cout << "velmora-cli " << Configuration::version() << '\n';
    const std::filesystem::path folder = Configuration::resourcesDirectory();
    std::vector<std::string> languages;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::filesystem::path name = entry.path().filename();
        if (name.extension() == ".lproj" && StringTable::load(entry.path() / "Localizable.strings"))
            languages.push_back(name.stem().string());
    }
    std::sort(languages.begin(), languages.end());
    std::cout << "resources " << folder.string();
    for (const std::string& language : languages)
        std::cout << ' ' << language;
    std::cout << '\n';
    if (languages.empty()) {
        std::cerr << "no string table under " << folder.string() << '\n';
        return 1;
    }
    return 0;
}

// Commands that act for the signed-in user: after sign-out the stored record is still
// there (the app keeps it), but it is nobody's session any more.
bool needsSignedInUser(const std::string& command, const CommandLine& line) {
    if (command == "reports") return !line.words().empty() && line.words()[0] == "sync";
    return command == "countries" || command == "select-country" || command == "download";
}

using Runner = int (*)(const CommandLine&, RunLoop&, const AppDependencies&);

struct Command {
    CommandLine::Grammar grammar;
    Runner run;
    // What the grammar cannot say, checked before anything runs: the line refusing the
    // command line, nothing when it is sound.
    std::optional<std::string> (*refused)(const CommandLine&) = nullptr;
};

const std::vector<std::string> currentOptions = {
    "digital", "fiber",   "competitor-reusable", "single-use", "competitor-single-use",
    "cases",   "contract"};

std::vector<std::string> comparedOptions() {
    auto options = currentOptions;
    for (const char* future :
         {"future-digital", "future-fiber", "future-single-use", "future-contract"})
        options.push_back(future);
    return options;
}

std::vector<std::string> withOption(std::vector<std::string> options, const char* option) {
    options.push_back(option);
    return options;
}

// compare's life-cycle view: each scenario's service life, contract fee and reprocessing
// equipment, and one discount rate.
std::vector<std::string> lifeCycleOptions(std::vector<std::string> options) {
    for (const char* option :
         {"life-years", "future-life-years", "contract-fee", "future-contract-fee",
          "equipment-cost", "future-equipment-cost", "discount-rate"})
        options.push_back(option);
    return options;
}

// compare's environmental view: the study it starts from and the inputs most often changed.
std::vector<std::string> environmentOptions(std::vector<std::string> options) {
    for (const char* option : {"preset", "grid-factor", "reprocessing-kwh", "uses-per-life"})
        options.push_back(option);
    return options;
}

// Every command with what it accepts; an option it does not name is refused before
// anything runs.
const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {{"sign-in", {}, {}, {}, 1},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return SessionCommands(loop, dependencies).signIn(line.words());
         }},
        {{"countries", {}, {}, {}, 0},
         [](const CommandLine&, RunLoop& loop, const AppDependencies& dependencies) {
             return SessionCommands(loop, dependencies).countries();
         }},
        {{"select-country", {}, {}, {}, 1},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return SessionCommands(loop, dependencies).selectCountry(line.words());
         }},
        {{"download", {}, {}, {}, 0},
         [](const CommandLine&, RunLoop& loop, const AppDependencies& dependencies) {
             return SessionCommands(loop, dependencies).download();
         }},
        {{"sign-out", {}, {}, {}, 0},
         [](const CommandLine&, RunLoop& loop, const AppDependencies& dependencies) {
             return SessionCommands(loop, dependencies).signOut();
         }},
        {{"calculate", currentOptions, {}, {"json"}, 1},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return ScenarioCommands(loop, dependencies).calculate(line);
         },
         ScenarioCommands::refusedCalculation},
        {{"compare",
          environmentOptions(lifeCycleOptions(withOption(comparedOptions(), "xlsx"))),
          {},
          {"json", "csv", "csv-locale", "life-cycle", "environment"},
          0},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return ScenarioCommands(loop, dependencies).compare(line);
         },
         ScenarioCommands::refusedComparison},
        {{"sensitivity", comparedOptions(), {}, {"json"}, 0},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return ScenarioCommands(loop, dependencies).sensitivity(line);
         },
         ScenarioCommands::refusedSensitivity},
        {{"edit-prices", {}, {"set"}, {"json", "clear"}, 1},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return EditPriceCommands(loop, dependencies).run(line);
         }},
        {{"reports", {}, {}, {}, 2},
         [](const CommandLine& line, RunLoop& loop, const AppDependencies& dependencies) {
             return ReportCommands(loop, dependencies).run(line.words());
         }},
        {{"report", {}, {}, {"json"}, 2},
         [](const CommandLine& line, RunLoop&, const AppDependencies&) {
             return ReportCommands::inputs(line.words(), line.has("json"));
         }},
    };
    return all;
}

const Command* commandNamed(const std::string& name) {
    for (const auto& command : commands()) {
        if (command.grammar.command == name) return &command;
    }
    return nullptr;
}

int run(const Command& command, const CommandLine& line, RunLoop& loop,
        const AppDependencies& dependencies) {
    if (needsSignedInUser(command.grammar.command, line) &&
        !UserAuthorization(dependencies.defaults).isAuthrozied()) {
        std::cerr << "nobody is signed in: velmora-cli sign-in ADDRESS first\n";
        return 1;
    }
    return command.run(line, loop, dependencies);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::string name = words[0];
    if (name == "--version") return version();
    if (name == "help" || name == "--help") {
        std::cout << usage;
        return 0;
    }
    const Command* command = commandNamed(name);
    if (!command) {
        std::cerr << "unknown command " << name << "\n\n" << usage;
        return 2;
    }
    const CommandLine line({words.begin() + 1, words.end()}, command->grammar);
    if (line.has("help")) {
        std::cout << usage;
        return 0;
    }
    const auto refused = line.error()       ? line.error()
                         : command->refused ? command->refused(line)
                                            : std::nullopt;
    if (refused) {
        std::cerr << *refused << '\n';
        return 2;
    }
    // No folder of the app's is used through a link in its place: its target is never made
    // private, written into or listed.
    if (const auto folders = FileLocations::checkFolders({VelmoraFileManager::reportFolder()});
        !folders) {
        std::cerr << TerminalText::escaped(folders.error().reason) << '\n';
        return 1;
    }
    RunLoop loop;
    // The process-wide instances, wired here once.
    const AppDependencies dependencies = AppDependencies::standard();
    const int status = run(*command, line, loop, dependencies);
    // What the command left queued in the store runs before the main queue goes.
    dependencies.store.finishQueuedWork([&loop] { loop.drain(); });
    return status;
}
