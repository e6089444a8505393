#include "session/UserCountry.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const UserCountry& country) {
    out = {{"id", country.id},
           {"user_id", country.userID},
           {"country_id", country.countryID},
           {"languages", country.languages}};
}

Decoded<UserCountry> decodeUserCountry(const nlohmann::json& value) {
    JsonObjectReader read(value);
    UserCountry country{read.integer64("id").value_or(0), read.integer64("user_id").value_or(0),
                        read.integer64("country_id").value_or(0),
                        read.record("languages", decodeUserLanguages).value_or(UserLanguages{})};
    if (read.failed()) return read.error();
    return country;
}
