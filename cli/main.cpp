// velmora-cli: the calculator's session, catalogue and scenario logic without a
// window, over the same folders (VELMORA_HOME) as the app.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ReportCommands.h"
#include "ScenarioCommands.h"
#include "SessionCommands.h"
#include "platform/RunLoop.h"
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
           --future-single-use N --future-contract on|off [--json]
  reports list [SEARCH]    the saved reports, as the history lists them
  reports sync             upload the figures of the signed-in user's unsent reports
  sign-out                 sign out; the catalogue and the reports stay
  help                     this text

Every command takes --help.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::string command = words[0];
    const CommandLine line({words.begin() + 1, words.end()}, {"json", "help"});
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
    SessionCommands session(loop, dependencies);
    ScenarioCommands scenarios(loop, dependencies);
    if (command == "sign-in") return session.signIn(line.words());
    if (command == "countries") return session.countries();
    if (command == "select-country") return session.selectCountry(line.words());
    if (command == "download") return session.download();
    if (command == "sign-out") return session.signOut();
    if (command == "calculate") return scenarios.calculate(line);
    if (command == "compare") return scenarios.compare(line);
    if (command == "reports") return ReportCommands(loop, dependencies).run(line.words());
    std::cerr << "unknown command " << command << "\n\n" << usage;
    return 2;
}
