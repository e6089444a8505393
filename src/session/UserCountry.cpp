#include "session/UserCountry.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const UserCountry& country) {
    out = {{"id", country.id},
           {"user_id", country.userID},
           {"country_id", country.countryID},
           {"languages", country.languages}};
}

std::optional<UserCountry> decodeUserCountry(const nlohmann::json& value, std::string& why) {
    JsonObjectReader read(value);
    UserCountry country{read.integer64("id").value_or(0),
                        read.integer64("user_id").value_or(0),
                        read.integer64("country_id").value_or(0),
                        {}};
    const nlohmann::json* languages = read.object("languages");
    if (read.failed()) {
        why = read.describe();
        return std::nullopt;
    }
    auto decoded = decodeUserLanguages(*languages, why);
    if (!decoded) {
        why = "languages: " + why;
        return std::nullopt;
    }
    country.languages = std::move(*decoded);
    return country;
}
