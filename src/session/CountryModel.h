#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/Decoded.h"
#include "platform/UserDefaults.h"

// One country as the country screen lists it and as the current country is kept.
struct CountryModel {
    std::string name;
    bool isSelected = false;
    bool isSelectable = false;
    std::string countryCode;  // the catalogue's language code, such as "fr" or "au"
    std::string currency;     // the text shown before every amount

    bool operator==(const CountryModel&) const = default;
};

void to_json(nlohmann::json& out, const CountryModel& country);

// The JSON object with the keys "name", "isSelected", "isSelectable", "countryCode" and
// "currency", all required.
Bytes encodeCountryModel(const CountryModel& country);
Decoded<CountryModel> decodeCountryModel(const Bytes& bytes);
