#include "session/LoginUserData.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const LoginUserData& data) {
    out = {
        {"name", data.name}, {"email", data.email}, {"lang", data.lang}, {"country", data.country}};
}

Decoded<LoginUserData> decodeLoginUserData(const nlohmann::json& value) {
    JsonObjectReader read(value);
    LoginUserData data{
        read.string("name").value_or(""), read.string("email").value_or(""),
        read.string("lang").value_or(""),
        read.records("country", decodeUserCountry).value_or(std::vector<UserCountry>{})};
    if (read.failed()) return read.error();
    return data;
}
