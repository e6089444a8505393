#include "session/LoginUser.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/JsonObjectReader.h"
#include "platform/Log.h"

using nlohmann::json;

void to_json(json& out, const LoginUser& user) {
    out = {{"status", user.status}, {"code", user.code}, {"data", user.data}};
}

Decoded<LoginUser> decodeLoginUser(std::string_view text) {
    const json value = BoundedJson::parse(text);
    if (value.is_discarded()) return DecodingError{"not JSON"};
    JsonObjectReader read(value);
    LoginUser user{read.boolean("status").value_or(false), read.integer64("code").value_or(0),
                   read.record("data", decodeLoginUserData).value_or(LoginUserData{})};
    if (read.failed()) return read.error();
    return user;
}

std::optional<Bytes> encodeLoginUser(const LoginUser& user) {
    std::string text;
    try {
        text = json(user).dump();  // strict: a text that is not UTF-8 throws
    } catch (const json::exception& error) {
        Log::write(std::string("LoginUser: cannot be encoded: ") + error.what());
        return std::nullopt;
    }
    return Bytes(text.begin(), text.end());
}
