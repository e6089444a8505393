#include "session/UserSelectedCountry.h"

UserSelectedCountry::UserSelectedCountry(UserDefaults& defaults) : defaults(defaults) {}

void UserSelectedCountry::setSelectedCountry(const std::string& name) {
    defaults.setString(selectedCountryKey, name);
}

void UserSelectedCountry::setCountryModel(const CountryModel& country) {
    defaults.setData(countryModelKey, encodeCountryModel(country));
}

std::optional<CountryModel> UserSelectedCountry::countryModel() const {
    auto bytes = defaults.data(countryModelKey);
    if (!bytes) return std::nullopt;
    return valueOrLogged(decodeCountryModel(*bytes), "CountryModel: stored country");
}
