#pragma once

#include "platform/UserDefaults.h"
#include "session/SelecctedCountryProtocol.h"

// The current country, kept in the user defaults so that it survives restarts:
// "SelectedCountry" holds its name, "countryModel" the whole record as JSON.
// Written on the main thread; countryModel() is safe from any thread, since report
// saving reads it on a store queue.
class UserSelectedCountry final : public SelecctedCountryProtocol {
public:
    static constexpr const char* selectedCountryKey = "SelectedCountry";
    static constexpr const char* countryModelKey = "countryModel";

    explicit UserSelectedCountry(UserDefaults& defaults);

    void setSelectedCountry(const std::string& name) override;
    void setCountryModel(const CountryModel& country) override;
    std::optional<CountryModel> countryModel() const override;

private:
    UserDefaults& defaults;
};
