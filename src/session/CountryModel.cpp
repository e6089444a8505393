#include "session/CountryModel.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/Log.h"

using nlohmann::json;

void to_json(json& out, const CountryModel& country) {
    out = {{"name", country.name},
           {"isSelected", country.isSelected},
           {"isSelectable", country.isSelectable},
           {"countryCode", country.countryCode},
           {"currency", country.currency}};
}

Bytes encodeCountryModel(const CountryModel& country) {
    // A name that is not valid UTF-8 is stored with replacement characters rather than
    // not at all.
    const std::string text = json(country).dump(-1, ' ', false, json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
}

std::optional<CountryModel> decodeCountryModel(const Bytes& bytes) {
    const json value = BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (value.is_discarded() || !value.is_object()) {
        Log::write("CountryModel: stored country is not a JSON object");
        return std::nullopt;
    }
    auto text = [&value](const char* key) -> const std::string* {
        auto found = value.find(key);
        return found != value.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                          : nullptr;
    };
    auto flag = [&value](const char* key) -> const bool* {
        auto found = value.find(key);
        return found != value.end() && found->is_boolean() ? found->get_ptr<const bool*>()
                                                           : nullptr;
    };
    const std::string* name = text("name");
    const bool* isSelected = flag("isSelected");
    const bool* isSelectable = flag("isSelectable");
    const std::string* countryCode = text("countryCode");
    const std::string* currency = text("currency");
    if (!name || !isSelected || !isSelectable || !countryCode || !currency) {
        Log::write("CountryModel: stored country lacks a key or has a value of another type");
        return std::nullopt;
    }
    return CountryModel{*name, *isSelected, *isSelectable, *countryCode, *currency};
}
