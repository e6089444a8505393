#include "session/LoginUser.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/JsonObjectReader.h"
#include "platform/Log.h"

using nlohmann::json;

void to_json(json& out, const LoginUser& user) {
    out = {{"status", user.status}, {"code", user.code}, {"data", user.data}};
}

std::optional<LoginUser> decodeLoginUser(std::string_view text) {
    const json value = BoundedJson::parse(text);
    std::string why;
    if (value.is_discarded()) {
        why = "not JSON";
    } else {
        JsonObjectReader read(value);
        LoginUser user{
            read.boolean("status").value_or(false), read.integer64("code").value_or(0), {}};
        const json* data = read.object("data");
        if (read.failed()) {
            why = read.describe();
        } else {
            if (auto decoded = decodeLoginUserData(*data, why)) {
                user.data = std::move(*decoded);
                return user;
            }
            why = "data: " + why;
        }
    }
    Log::write("LoginUser: not a user record: " + why);
    return std::nullopt;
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
