#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "session/UserLanguages.h"

// One country the signed-in user may work in, as the sign-in reply lists it.
struct UserCountry {
    std::int64_t id = 0;
    std::int64_t userID = 0;     // "user_id"
    std::int64_t countryID = 0;  // "country_id"
    UserLanguages languages;     // one object, not an array

    bool operator==(const UserCountry&) const = default;
};

void to_json(nlohmann::json& out, const UserCountry& country);
// Every key is required with its JSON type.
Decoded<UserCountry> decodeUserCountry(const nlohmann::json& value);
