#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Decoded.h"
#include "platform/UserDefaults.h"
#include "session/LoginUserData.h"

// The sign-in reply, kept as it came as the signed-in user's record. Every key is
// required in both directions: a reply lacking one, or holding a value of another JSON
// type, does not decode. Keys the record does not name ("message") are ignored.
struct LoginUser {
    bool status = false;
    std::int64_t code = 0;
    LoginUserData data;

    bool operator==(const LoginUser&) const = default;
};

void to_json(nlohmann::json& out, const LoginUser& user);

// What callers log when a stored or sent record does not decode.
inline constexpr const char* notALoginUser = "LoginUser: not a user record";

Decoded<LoginUser> decodeLoginUser(std::string_view text);
// The JSON text of the record; nothing when a text of it is not UTF-8.
std::optional<Bytes> encodeLoginUser(const LoginUser& user);
