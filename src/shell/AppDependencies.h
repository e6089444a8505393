#pragma once

#include <memory>

#include "calculator/StoreDefaultPriceLookup.h"
#include "calculator/StoreScenarioRunner.h"
#include "catalogue/SharedDB.h"
#include "platform/HttpTransport.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "service/ServiceProtocol.h"
#include "session/CatalogueDownload.h"
#include "session/LocalizationSystem.h"
#include "session/SelecctedCountryProtocol.h"
#include "session/SelectCountryViewModel.h"
#include "session/UserRegistrationForm.h"

// What the application's view models are built from: the store, the user defaults,
// the notification centre, the string tables and their look-up, the two forms that outlive their
// screens, the HTTP client, the current-country store and the service client (over that client).
// The app, the command-line tool and tests make one at start-up and hand it to the main
// coordinator, which hands it on to the coordinators and view models it creates; nothing below
// reaches for the process-wide instances itself. Copies share everything.
struct AppDependencies {
    UserDefaults& defaults;
    SharedDB& store;
    NotificationCenter& notifications;
    // For what changes the language (country selection, logout), follows it (Qt's own
    // texts) or keeps the start-up table (sign-in errors); every text shown reads `texts`.
    LocalizationSystem& localization;
    // The texts and language code of `localization`, built once and handed to every screen,
    // report and workbook.
    TextLookup texts;
    UserRegistrationForm& registrationForm;
    ReportForm& reportForm;
    HttpTransport& transport;
    std::shared_ptr<SelecctedCountryProtocol> selectedCountry;
    std::shared_ptr<ServiceProtocol> service;

    // The process-wide instances, each made on first use from the ones it rests on (the
    // store and the string tables over the user defaults), the current country kept in
    // the user defaults and the client of the maker's service.
    static AppDependencies standard();
    // The process-wide store alone, the one standard() hands on, for tools and tests that
    // need nothing else.
    static SharedDB& standardStore();
    // The application's one string table, over the process-wide user defaults, the one
    // standard() hands on: a language chosen anywhere reaches every screen and report.
    static LocalizationSystem& standardLocalization();

    // A download of the current country's catalogue into the store.
    std::shared_ptr<CatalogueDownload> catalogueDownload() const;
    // The country screen's view model, which the sign-in, registration and profile flows
    // and the command-line tool all show.
    std::shared_ptr<SelectCountryViewModel> selectCountryViewModel() const;
    // The calculator's scenario runs and the price form's catalogue defaults, over the store.
    std::shared_ptr<StoreScenarioRunner> scenarioRunner() const;
    std::shared_ptr<StoreDefaultPriceLookup> defaultPriceLookup() const;
};
