#include "session/LoginUserData.h"

#include <nlohmann/json.hpp>

#include "session/JsonRecordReader.h"

void to_json(nlohmann::json& out, const LoginUserData& data) {
    out = {
        {"name", data.name}, {"email", data.email}, {"lang", data.lang}, {"country", data.country}};
}

std::optional<LoginUserData> decodeLoginUserData(const nlohmann::json& value, std::string& why) {
    JsonRecordReader read(value, why);
    LoginUserData data{read.text("name"), read.text("email"), read.text("lang"), {}};
    const nlohmann::json* countries = read.array("country");
    if (read.failed()) return std::nullopt;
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
