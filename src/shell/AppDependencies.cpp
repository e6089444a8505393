#include "shell/AppDependencies.h"

#include "service/Service.h"
#include "session/UserSelectedCountry.h"

AppDependencies AppDependencies::standard() {
    UserDefaults& defaults = UserDefaults::standard();
    return AppDependencies{defaults,
                           SharedDB::shared(),
                           NotificationCenter::defaultCenter(),
                           LocalizationSystem::shared(),
                           UserRegistrationForm::shared(),
                           ReportForm::shared(),
                           std::make_shared<UserSelectedCountry>(defaults),
                           std::make_shared<Service>()};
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
