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
#include "platform/RunLoop.h"
#include "platform/StringTable.h"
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
           --future-single-use N --future-contract on|off [--json | --csv]
           with the saving, the break-even volume (breakEvenCasesPerMonth, null when
           none in 1-1,000 cases a month) and, in JSON and CSV, the prices used
  sensitivity (the compare options) [--json]
           the saving per procedure as MTR and the cases per month move by
           -50 %, -25 %, +25 % and +50 %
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

int run(const std::string& command, const CommandLine& line, RunLoop& loop,
        const AppDependencies& dependencies) {
    if (needsSignedInUser(command, line) &&
        !UserAuthorization(dependencies.defaults).isAuthrozied()) {
        std::cerr << "nobody is signed in: velmora-cli sign-in ADDRESS first\n";
        return 1;
    }
    SessionCommands session(loop, dependencies);
    ScenarioCommands scenarios(loop, dependencies);
    if (command == "sign-in") return session.signIn(line.words());
    if (command == "countries") return session.countries();
    if (command == "select-country") return session.selectCountry(line.words());
    if (command == "download") return session.download();
    if (command == "sign-out") return session.signOut();
    if (command == "calculate") return scenarios.calculate(line);
    if (command == "compare") return scenarios.compare(line);
    if (command == "sensitivity") return scenarios.sensitivity(line);
    if (command == "edit-prices") return EditPriceCommands(loop, dependencies).run(line);
    if (command == "reports") return ReportCommands(loop, dependencies).run(line.words());
    std::cerr << "unknown command " << command << "\n\n" << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::string command = words[0];
    if (command == "--version") return version();
    const CommandLine line({words.begin() + 1, words.end()}, {"json", "csv", "help", "clear"},
                           {"set"});
    if (command == "help" || command == "--help" || line.has("help")) {
        std::cout << usage;
        return 0;
    }
    if (line.error()) {
        std::cerr << *line.error() << '\n';
        return 2;
    }
    RunLoop loop;
    // The process-wide instances, wired here once.
    const AppDependencies dependencies = AppDependencies::standard();
    const int status = run(command, line, loop, dependencies);
    // What the command left queued in the store runs before the main queue goes.
    dependencies.store.finishQueuedWork([&loop] { loop.drain(); });
    return status;
}
