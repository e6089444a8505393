#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "service/EndPointRouter.h"
#include "service/ServiceProtocol.h"
#include "session/CountryModel.h"
#include "session/LocalizationSystem.h"
#include "session/SelecctedCountryProtocol.h"
#include "session/SelectCountryCellViewModel.h"

class CatalogueDownload;

// The country screen's logic: the countries of the signed-in user's stored record, the
// exact-match search, choosing a row (current country and language), and Done (probe,
// catalogue download, "didCountrySelect"). It shows nothing; the screen draws its rows and
// turns the Done handlers into a toast, a spinner and its coordinator's event.
//
// Main thread only: the probe and the download report on the main queue. Those handlers
// hold the view model weakly and do nothing once it is gone; create it with create().
class SelectCountryViewModel final : public std::enable_shared_from_this<SelectCountryViewModel> {
public:
    static constexpr const char* didCountrySelect = "didCountrySelect";
    static constexpr const char* offlineMessage = "You are offline, please check your connection.";
    static constexpr const char* tickImage = "tick";
    static constexpr const char* ovalImage = "oval";

    // What choosing a row changed, for the screen to follow.
    struct Choice {
        std::string language;  // the code passed to setLanguage
        bool rightToLeft = false;
        bool isDoneEnabled = false;
    };

    // The screen's side of Done, each run on the main queue.
    struct DoneHandlers {
        std::function<void()> offline;      // show offlineMessage; Done accepts touches again
        std::function<void()> downloading;  // start the spinner
        std::function<void()> finished;     // stop it, Done again, send didPressDoneButton
        // After `finished`, once every route of the download has ended, with the routes
        // whose reply was not stored; for a caller that keeps the whole catalogue.
        std::function<void(const std::vector<EndPointRouter::Case>& notStored)> ended;
    };

    // Builds `countries` from the user record stored in `defaults` (none without one).
    // `download` fetches the catalogue on Done; "didCountrySelect" goes to
    // `notifications`.
    static std::shared_ptr<SelectCountryViewModel> create(
        std::shared_ptr<SelecctedCountryProtocol> userDefault,
        std::shared_ptr<ServiceProtocol> service, std::shared_ptr<CatalogueDownload> download,
        UserDefaults& defaults, NotificationCenter& notifications,
        LocalizationSystem& localization);
    ~SelectCountryViewModel();
    SelectCountryViewModel(const SelectCountryViewModel&) = delete;
    SelectCountryViewModel& operator=(const SelectCountryViewModel&) = delete;

    std::vector<CountryModel> countries;
    // Rows are the countries whose name or code equals it exactly; all when it is empty.
    std::string searchedText;
    std::shared_ptr<SelecctedCountryProtocol> userDefault;
    std::shared_ptr<ServiceProtocol> service;
    // Off when the screen loads, even with a country kept from an earlier visit.
    bool isDoneEnabled = false;

    std::size_t numberOfRows() const;
    // Nothing past the last row.
    std::optional<SelectCountryCellViewModel> item(std::size_t row) const;
    // "tick" for a selectable row that is selected or is the kept country (same name and
    // code); "oval" otherwise.
    std::string markImage(std::size_t row) const;

    // The first country of that name becomes the chosen one: kept as the current country
    // unless it was selected already, then it alone is selected, or it is unselected
    // when it was (the kept country stays).
    void select(const std::string& name);
    void deselectAll();
    std::optional<CountryModel> selectedCountry() const;

    // A tap on a row's selection control. Nothing for a row that is not selectable;
    // otherwise switches the language at once ("en" for "en" and "au", else the code),
    // selects the row's country and says whether Done is enabled now.
    std::optional<Choice> choose(std::size_t row);

    // Probes the service; offline it reports `offline` and stops. Otherwise it downloads
    // the kept country's catalogue and, once its prices are in, reports `finished` and
    // posts "didCountrySelect" with the selected country's name (no object without one);
    // `ended` follows when the rest of the catalogue is in too.
    void done(DoneHandlers handlers);

private:
    SelectCountryViewModel(std::shared_ptr<SelecctedCountryProtocol> userDefault,
                           std::shared_ptr<ServiceProtocol> service,
                           std::shared_ptr<CatalogueDownload> download, UserDefaults& defaults,
                           NotificationCenter& notifications, LocalizationSystem& localization);
    std::vector<std::size_t> rows() const;  // indices into countries

    std::shared_ptr<CatalogueDownload> download;
    NotificationCenter& notifications;
    LocalizationSystem& localization;
};
