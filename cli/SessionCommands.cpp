#include "SessionCommands.h"

#include <iostream>
#include <optional>
#include <vector>

#include "platform/TerminalText.h"
#include "service/EndPointRouter.h"
#include "session/CatalogueDownload.h"
#include "session/LoginViewModel.h"
#include "session/SelectCountryViewModel.h"
#include "session/UserAuthorization.h"
#include "shell/LogoutViewModel.h"

namespace {

constexpr auto networkWait = std::chrono::minutes(5);

// A command's status once its download has ended: a failure, naming the routes, when
// any reply was not stored, so that a script never takes a partial catalogue for a
// whole one.
int catalogueStatus(const std::vector<EndPointRouter::Case>& notStored) {
    if (notStored.empty()) return 0;
    std::cerr << "the catalogue was not fully downloaded; not stored:";
    for (const auto route : notStored)
        std::cerr << ' ' << EndPointRouter::of(route).routeName();
    std::cerr << '\n';
    return 1;
}

}  // namespace

int SessionCommands::signIn(const std::vector<std::string>& words) {
    if (words.size() != 1) {
        std::cerr << "usage: velmora-cli sign-in ADDRESS\n";
        return 2;
    }
    auto viewModel = LoginViewModel::create(dependencies.service, dependencies.defaults,
                                            dependencies.localization);
    std::optional<LoginViewModel::Outcome> outcome;
    viewModel->attempt(words[0], [&](LoginViewModel::Outcome result) { outcome = result; });
    if (!loop.runUntil([&] { return outcome.has_value(); }, networkWait)) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (*outcome) {
        // What the login coordinator does with an accepted reply.
        UserAuthorization(dependencies.defaults).saveUser(**outcome);
        std::cout << TerminalText::escaped((*outcome)->data.name) << '\n';
        return 0;
    }
    std::cerr << outcome->error().description(dependencies.localization) << '\n';
    return 1;
}

int SessionCommands::countries() {
    auto viewModel = dependencies.selectCountryViewModel();
    if (viewModel->countries.empty()) {
        std::cerr << "no countries: sign in first\n";
        return 1;
    }
    for (const auto& country : viewModel->countries) {
        // The service's texts, escaped: a control character would reach the terminal.
        std::cout << TerminalText::escaped(country.name) << '\t'
                  << TerminalText::escaped(country.countryCode) << '\t'
                  << TerminalText::escaped(country.currency) << '\n';
    }
    return 0;
}

int SessionCommands::selectCountry(const std::vector<std::string>& words) {
    if (words.size() != 1) {
        std::cerr << "usage: velmora-cli select-country NAME\n";
        return 2;
    }
    auto viewModel = dependencies.selectCountryViewModel();
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < viewModel->numberOfRows() && !row; ++i) {
        if (viewModel->item(i)->name == words[0]) row = i;
    }
    if (!row) {
        std::cerr << "no country named " << words[0] << " in the signed-in user's list\n";
        return 1;
    }
    viewModel->choose(*row);
    // The name is printed at Done, as the screen moves on; the command still waits for the
    // rest of the catalogue, so that nothing downloaded is lost when it exits.
    bool offline = false;
    std::optional<std::vector<EndPointRouter::Case>> notStored;
    viewModel->done({[&] { offline = true; }, [] {}, [&] { std::cout << words[0] << std::endl; },
                     [&](const std::vector<EndPointRouter::Case>& routes) { notStored = routes; }});
    if (!loop.runUntil([&] { return offline || notStored.has_value(); }, networkWait)) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (offline) {
        std::cerr << SelectCountryViewModel::offlineMessage << '\n';
        return 1;
    }
    return catalogueStatus(*notStored);
}

int SessionCommands::download() {
    // The download ends at once, and quietly, when offline; a command says so.
    std::optional<bool> reachable;
    dependencies.service->checkConnectivity([&](bool result) { reachable = result; });
    if (!loop.runUntil([&] { return reachable.has_value(); }, networkWait)) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (!*reachable) {
        std::cerr << SelectCountryViewModel::offlineMessage << '\n';
        return 1;
    }
    // Ends once every route has ended, each reply in the store and stamped or refused.
    std::optional<std::vector<EndPointRouter::Case>> notStored;
    dependencies.catalogueDownload()->downloadCatalogue(
        [](bool) {}, [&](const std::vector<EndPointRouter::Case>& routes) { notStored = routes; });
    if (!loop.runUntil([&] { return notStored.has_value(); }, networkWait)) {
        std::cerr << "no answer from the service\n";
        return 1;
    }
    if (const int status = catalogueStatus(*notStored)) return status;
    std::cout << LogoutViewModel::lastUpdatePrefix
              << dependencies.defaults.string(CatalogueDownload::lastUpdateKey).value_or("-")
              << '\n';
    return 0;
}

int SessionCommands::signOut() {
    LogoutViewModel(dependencies.defaults, dependencies.localization).showLoginScreen();
    return 0;
}
