#include "session/UserCountry.h"

#include <nlohmann/json.hpp>

#include "session/JsonRecordReader.h"

void to_json(nlohmann::json& out, const UserCountry& country) {
    out = {{"id", country.id},
           {"user_id", country.userID},
           {"country_id", country.countryID},
           {"languages", country.languages}};
}

std::optional<UserCountry> decodeUserCountry(const nlohmann::json& value, std::string& why) {
    JsonRecordReader read(value, why);
    UserCountry country{
        read.integer("id"), read.integer("user_id"), read.integer("country_id"), {}};
    const nlohmann::json* languages = read.object("languages");
    if (read.failed()) return std::nullopt;
    auto decoded = decodeUserLanguages(*languages, why);
    if (!decoded) {
        why = "languages: " + why;
        return std::nullopt;
    }
    country.languages = std::move(*decoded);
    return country;
}
