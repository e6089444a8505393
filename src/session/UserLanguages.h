#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/Decoded.h"

// The language and currency of one of the user's countries, as the sign-in reply gives it.
struct UserLanguages {
    std::int64_t id = 0;
    std::string languageCode;  // "language_code": the catalogue's language code
    std::string name;          // the country's name as the country screen lists it
    std::string currency_code;

    bool operator==(const UserLanguages&) const = default;
};

void to_json(nlohmann::json& out, const UserLanguages& languages);
// Every key is required with its JSON type.
Decoded<UserLanguages> decodeUserLanguages(const nlohmann::json& value);
