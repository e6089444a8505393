#pragma once

#include <optional>
#include <string>

#include "session/CountryModel.h"

// The current-country store as the country screen and sign-out see it, so that view
// models can be given another store in tests.
class SelecctedCountryProtocol {
public:
    virtual ~SelecctedCountryProtocol() = default;

    virtual void setSelectedCountry(const std::string& name) = 0;
    virtual void setCountryModel(const CountryModel& country) = 0;
    // Nothing when no country is kept or the kept one does not decode.
    virtual std::optional<CountryModel> countryModel() const = 0;
};
