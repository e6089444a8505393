#include "session/CountryModel.h"

#include <nlohmann/json.hpp>

#include "platform/JsonObjectReader.h"
#include "platform/BoundedJson.h"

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

Decoded<CountryModel> decodeCountryModel(const Bytes& bytes) {
    const json value = BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (value.is_discarded()) return DecodingError{"not JSON"};
    JsonObjectReader read(value);
    CountryModel country{
        read.string("name").value_or(""), read.boolean("isSelected").value_or(false),
        read.boolean("isSelectable").value_or(false), read.string("countryCode").value_or(""),
        read.string("currency").value_or("")};
    if (read.failed()) return read.error();
    return country;
}
