#include "shell/LogoutViewModel.h"

#include "platform/Configuration.h"
#include "platform/Log.h"
#include "session/CatalogueDownload.h"
#include "session/EmailAddress.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"

LogoutViewModel::LogoutViewModel(UserDefaults& defaults, LocalizationSystem& localization)
    : defaults(defaults), localization(localization) {}

void LogoutViewModel::refresh() {
    const auto user = UserAuthorization(defaults).loggedInUser();
    if (!user) {
        nameLabel.clear();
        emailIdLabel.clear();
        versionLabel = noValue;
        return;
    }
    nameLabel = user->data.name;
    emailIdLabel = EmailAddress::lowercased(user->data.email);
    // After sign-out the kept country is the empty one: its empty name shows, not "-".
    const auto country = UserSelectedCountry(defaults).countryModel();
    selelctedCountryLabel = country ? country->name : noValue;
    versionLabel = Configuration::version();
    if (auto lastUpdate = defaults.string(CatalogueDownload::lastUpdateKey)) {
        lastUpdateLabel.assign(lastUpdatePrefix).append(*lastUpdate);
    }
}

void LogoutViewModel::showLoginScreen() {
    UserAuthorization(defaults).setAuthrozied(false);
    localization.setLanguage("en");
    if (!defaults.synchronize()) {
        Log::write("Sign-out: the user defaults could not be written to storage");
    }
    UserSelectedCountry(defaults).setCountryModel(CountryModel{});
    defaults.removeObject(UserSelectedCountry::selectedCountryKey);
}
