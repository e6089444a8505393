#include "shell/AppDependencies.h"

#include "service/Service.h"
#include "session/UserSelectedCountry.h"

SharedDB& AppDependencies::standardStore() {
    // The queues' last operations read the user defaults (the current country) while the
    // store shuts down at exit: the defaults, made first, outlive it.
    static SharedDB store(UserDefaults::standard());
    return store;
}

LocalizationSystem& AppDependencies::standardLocalization() {
    // Made after the user defaults it writes the language list to, so it ends first.
    static LocalizationSystem localization(UserDefaults::standard());
    return localization;
}

AppDependencies AppDependencies::standard() {
    UserDefaults& defaults = UserDefaults::standard();
    SharedDB& store = standardStore();
    // Made after the store, so that it ends, and with it the completions that write to
    // the store, before the store does.
    HttpTransport& transport = HttpTransport::shared();
    LocalizationSystem& localization = standardLocalization();
    return AppDependencies{defaults,
                           store,
                           NotificationCenter::defaultCenter(),
                           localization,
                           localization.lookup(),
                           UserRegistrationForm::shared(),
                           ReportForm::shared(),
                           transport,
                           std::make_shared<UserSelectedCountry>(defaults),
                           std::make_shared<Service>(transport)};
}

std::shared_ptr<CatalogueDownload> AppDependencies::catalogueDownload() const {
    return std::make_shared<CatalogueDownload>(service, selectedCountry, store, defaults);
}

std::shared_ptr<StoreScenarioRunner> AppDependencies::scenarioRunner() const {
    return std::make_shared<StoreScenarioRunner>(store, defaults, selectedCountry);
}

std::shared_ptr<StoreDefaultPriceLookup> AppDependencies::defaultPriceLookup() const {
    return std::make_shared<StoreDefaultPriceLookup>(store, defaults);
}

std::shared_ptr<SelectCountryViewModel> AppDependencies::selectCountryViewModel() const {
    return SelectCountryViewModel::create(selectedCountry, service, catalogueDownload(), defaults,
                                          notifications, localization);
}
