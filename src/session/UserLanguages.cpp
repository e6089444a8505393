#include "session/UserLanguages.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"

void to_json(nlohmann::json& out, const UserLanguages& languages) {
    out = {{"id", languages.id},
           {"language_code", languages.languageCode},
           {"name", languages.name},
           {"currency_code", languages.currency_code}};
}

Decoded<UserLanguages> decodeUserLanguages(const nlohmann::json& value) {
    JsonObjectReader read(value);
    UserLanguages languages{
        read.integer64("id").value_or(0), read.string("language_code").value_or(""),
        read.string("name").value_or(""), read.string("currency_code").value_or("")};
    if (read.failed()) return read.error();
    return languages;
}
