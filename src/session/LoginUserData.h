#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "session/UserCountry.h"

// Who signed in, and the countries they may work in, in the reply's order.
struct LoginUserData {
    std::string name;
    std::string email;
    std::string lang;
    std::vector<UserCountry> country;

    bool operator==(const LoginUserData&) const = default;
};

void to_json(nlohmann::json& out, const LoginUserData& data);
// Every key is required with its JSON type.
Decoded<LoginUserData> decodeLoginUserData(const nlohmann::json& value);
