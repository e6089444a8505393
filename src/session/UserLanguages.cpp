#include "session/UserLanguages.h"

#include <nlohmann/json.hpp>

#include "session/JsonRecordReader.h"

void to_json(nlohmann::json& out, const UserLanguages& languages) {
    out = {{"id", languages.id},
           {"language_code", languages.languageCode},
           {"name", languages.name},
           {"currency_code", languages.currency_code}};
}

std::optional<UserLanguages> decodeUserLanguages(const nlohmann::json& value, std::string& why) {
    JsonRecordReader read(value, why);
    UserLanguages languages{read.integer("id"), read.text("language_code"), read.text("name"),
                            read.text("currency_code")};
    if (read.failed()) return std::nullopt;
    return languages;
}
