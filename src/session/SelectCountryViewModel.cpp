#include "session/SelectCountryViewModel.h"

#include <algorithm>

#include "platform/NotificationCenter.h"
#include "session/CatalogueDownload.h"
#include "session/UserAuthorization.h"

std::shared_ptr<SelectCountryViewModel> SelectCountryViewModel::create(
    std::shared_ptr<SelecctedCountryProtocol> userDefault, std::shared_ptr<ServiceProtocol> service,
    std::shared_ptr<CatalogueDownload> download, UserDefaults& defaults,
    NotificationCenter& notifications, LocalizationSystem& localization) {
    return std::shared_ptr<SelectCountryViewModel>(
        new SelectCountryViewModel(std::move(userDefault), std::move(service), std::move(download),
                                   defaults, notifications, localization));
}

SelectCountryViewModel::SelectCountryViewModel(
    std::shared_ptr<SelecctedCountryProtocol> userDefault, std::shared_ptr<ServiceProtocol> service,
    std::shared_ptr<CatalogueDownload> download, UserDefaults& defaults,
    NotificationCenter& notifications, LocalizationSystem& localization)
    : userDefault(std::move(userDefault)),
      service(std::move(service)),
      download(std::move(download)),
      notifications(notifications),
      localization(localization) {
    const auto user = UserAuthorization(defaults).loggedInUser();
    if (!user) return;
    for (const auto& country : user->data.country) {
        const auto& languages = country.languages;
        countries.push_back(
            {languages.name, false, true, languages.languageCode, languages.currency_code});
    }
}

SelectCountryViewModel::~SelectCountryViewModel() = default;

std::vector<std::size_t> SelectCountryViewModel::rows() const {
    std::vector<std::size_t> shown;
    for (std::size_t index = 0; index < countries.size(); ++index) {
        const auto& country = countries[index];
        if (searchedText.empty() || country.name == searchedText ||
            country.countryCode == searchedText) {
            shown.push_back(index);
        }
    }
    return shown;
}

std::size_t SelectCountryViewModel::numberOfRows() const {
    return rows().size();
}

std::optional<SelectCountryCellViewModel> SelectCountryViewModel::item(std::size_t row) const {
    const auto shown = rows();
    if (row >= shown.size()) return std::nullopt;
    const auto& country = countries[shown[row]];
    return SelectCountryCellViewModel{country.name, country.isSelected, country.isSelectable,
                                      country.countryCode};
}

std::string SelectCountryViewModel::markImage(std::size_t row) const {
    const auto cell = item(row);
    if (!cell || !cell->isSelectable) return ovalImage;
    if (cell->isSelected) return tickImage;
    const auto kept = userDefault->countryModel();
    const bool isKept = kept && kept->name == cell->name && kept->countryCode == cell->countryCode;
    return isKept ? tickImage : ovalImage;
}

void SelectCountryViewModel::select(const std::string& name) {
    auto found =
        std::find_if(countries.begin(), countries.end(),
                     [&name](const CountryModel& country) { return country.name == name; });
    if (found == countries.end()) return;
    const bool wasSelected = found->isSelected;
    if (!wasSelected) {
        userDefault->setSelectedCountry(found->name);
        CountryModel kept = *found;
        kept.isSelected = true;
        userDefault->setCountryModel(kept);
    }
    deselectAll();
    found->isSelected = !wasSelected;
}

void SelectCountryViewModel::deselectAll() {
    for (auto& country : countries) {
        country.isSelected = false;
    }
}

std::optional<CountryModel> SelectCountryViewModel::selectedCountry() const {
    auto found = std::find_if(countries.begin(), countries.end(),
                              [](const CountryModel& country) { return country.isSelected; });
    if (found == countries.end()) return std::nullopt;
    return *found;
}

std::optional<SelectCountryViewModel::Choice> SelectCountryViewModel::choose(std::size_t row) {
    const auto cell = item(row);
    if (!cell || !cell->isSelectable) return std::nullopt;
    // "au" has no texts of its own: its country keeps "au" for the catalogue, the texts
    // are English.
    const std::string language =
        cell->countryCode == "en" || cell->countryCode == "au" ? "en" : cell->countryCode;
    localization.setLanguage(language);
    select(cell->name);
    isDoneEnabled = userDefault->countryModel().has_value();
    return Choice{language, cell->countryCode == "ar", isDoneEnabled};
}

void SelectCountryViewModel::done(DoneHandlers handlers) {
    std::weak_ptr<SelectCountryViewModel> weak = weak_from_this();
    service->checkConnectivity([weak, handlers = std::move(handlers)](bool reachable) {
        auto self = weak.lock();
        if (!self) return;
        if (!reachable) {
            if (handlers.offline) handlers.offline();
            return;
        }
        if (handlers.downloading) handlers.downloading();
        self->download->downloadCatalogue(
            [weak, handlers](bool) {
                auto self = weak.lock();
                if (!self) return;
                if (handlers.finished) handlers.finished();
                if (auto selected = self->selectedCountry()) {
                    self->notifications.post(didCountrySelect, selected->name);
                } else {
                    self->notifications.post(didCountrySelect);
                }
            },
            [weak, ended = handlers.ended](const std::vector<EndPointRouter::Case>& notStored) {
                if (weak.lock() && ended) ended(notStored);
            });
    });
}
