#include "session/LoginUserData.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const LoginUserData& data) {
    out = {
        {"name", data.name}, {"email", data.email}, {"lang", data.lang}, {"country", data.country}};
}

std::optional<LoginUserData> decodeLoginUserData(const nlohmann::json& value, std::string& why) {
    JsonObjectReader read(value);
    LoginUserData data{read.string("name").value_or(""),
                       read.string("email").value_or(""),
                       read.string("lang").value_or(""),
                       {}};
    const nlohmann::json* countries = read.array("country");
    if (read.failed()) {
        why = read.describe();
        return std::nullopt;
    }
    for (size_t index = 0; index < countries->size(); ++index) {
        auto country = decodeUserCountry((*countries)[index], why);
        if (!country) {
            why = "country[" + std::to_string(index) + "]: " + why;
            return std::nullopt;
        }
        data.country.push_back(std::move(*country));
    }
    return data;
}
