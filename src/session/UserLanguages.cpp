#include "session/UserLanguages.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const UserLanguages& languages) {
    out = {{"id", languages.id},
           {"language_code", languages.languageCode},
           {"name", languages.name},
           {"currency_code", languages.currency_code}};
}

std::optional<UserLanguages> decodeUserLanguages(const nlohmann::json& value, std::string& why) {
    JsonObjectReader read(value);
    UserLanguages languages{
        read.integer64("id").value_or(0), read.string("language_code").value_or(""),
        read.string("name").value_or(""), read.string("currency_code").value_or("")};
    if (read.failed()) {
        why = read.describe();
        return std::nullopt;
    }
    return languages;
}
