// Catalogue replies: every byte string is decoded as each of the three envelopes.
// A reply that decodes must come back the same after being written out again as the
// service would send it, and every row's stored record must keep each of its fields.
#include <nlohmann/json.hpp>
#include <variant>

#include "FuzzSupport.h"
#include "catalogue/ExchangeDatum.h"
#include "catalogue/Headers.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/ResultEnvelope.h"

using nlohmann::json;

namespace {

template <class Value>
void put(json& out, const char* key, const std::optional<Value>& value) {
    if (value) out[key] = *value;
}

void put(json& out, const char* key, const std::optional<Language>& value) {
    if (value) out[key] = std::string(toText(*value));
}

json wire(const ModelDetail& detail) {
    json out = json::object();
    put(out, "id", detail.id);
    put(out, "title", detail.title);
    return out;
}

void put(json& out, const char* key, const std::optional<ModelDetail>& value) {
    if (value) out[key] = wire(*value);
}

json wire(const PriceDatum& datum) {
    json out = json::object();
    put(out, "id", datum.id);
    put(out, "header_id", datum.headerID);
    put(out, "material_short_text_id", datum.matarialShortTextID);
    put(out, "usage_id", datum.usageID);
    put(out, "item_description_id", datum.itemDescriptionID);
    put(out, "latest_price", datum.latestPrice);
    put(out, "old_price", datum.oldPrice);
    put(out, "price_date", datum.priceDate);
    put(out, "country_id", datum.countryID);
    put(out, "language", datum.language);
    put(out, "created_at", datum.createdAt);
    put(out, "updated_at", datum.updatedAt);
    put(out, "header_data", datum.headerData);
    put(out, "material_short", datum.materialShort);
    put(out, "usages_data", datum.usagesData);
    put(out, "item_description", datum.itemDescription);
    return out;
}

json wire(const ExchangeDatum& datum) {
    json out = json::object();
    put(out, "id", datum.id);
    put(out, "tier_id", datum.tierID);
    put(out, "annual_exchange_min", datum.annualExchangeMin);
    put(out, "annual_exchange_max", datum.annualExchangeMax);
    put(out, "annual_exchange_price", datum.annualExchangePrice);
    put(out, "created_at", datum.createdAt);
    put(out, "country_id", datum.countryID);
    put(out, "language", datum.language);
    put(out, "updated_at", datum.updatedAt);
    put(out, "tier_detail", datum.tierDetail);
    return out;
}

// What the store must keep of a row, built field by field from the reply: every field as
// sent, absent numbers 0, and each nested title (or an empty one) as its own record.
// Compared whole, so a field taken from the wrong key, or dropped, shows.
template <class Title>
Title titleOf(const std::optional<ModelDetail>& detail) {
    Title title;
    title.id = detail ? detail->id.value_or(0) : 0;
    title.title = detail ? detail->title : std::nullopt;
    return title;
}

void store(const ModelDetail& detail) {
    fuzz::require(toTitleRecord<Headers>(detail) == titleOf<Headers>(detail),
                  "a title row keeps every field");
}

void store(const PriceDatum& datum) {
    PriceData expected;
    expected.id = datum.id.value_or(0);
    expected.headerID = datum.headerID.value_or(0);
    expected.matarialShortTextID = datum.matarialShortTextID.value_or(0);
    expected.usageID = datum.usageID.value_or(0);
    expected.itemDescriptionID = datum.itemDescriptionID.value_or(0);
    expected.latestPrice = datum.latestPrice;
    expected.oldPrice = datum.oldPrice;
    expected.priceData = datum.priceDate;
    expected.countryID = datum.countryID.value_or(0);
    if (datum.language) expected.language = std::string(toText(*datum.language));
    expected.createdAt = datum.createdAt;
    expected.updatedAt = datum.updatedAt;
    expected.header = titleOf<Headers>(datum.headerData);
    expected.matarial = titleOf<MatarialText>(datum.materialShort);
    expected.usage = titleOf<Usage>(datum.usagesData);
    expected.itemDescription = titleOf<ItemDescription>(datum.itemDescription);
    fuzz::require(toPriceData(datum) == expected, "a price row keeps every field");
}

void store(const ExchangeDatum& datum) {
    AnnualExchangeData expected;
    expected.id = datum.id.value_or(0);
    expected.tierID = datum.tierID.value_or(0);
    expected.annualExMin = datum.annualExchangeMin.value_or(0);
    expected.annualExMax = datum.annualExchangeMax.value_or(0);
    expected.createdAt = datum.createdAt;
    expected.countrtID = datum.countryID.value_or(0);
    expected.language = datum.language;
    expected.updateAt = datum.updatedAt;
    expected.exchangPrice = datum.annualExchangePrice;
    expected.tier = titleOf<Tiers>(datum.tierDetail);
    fuzz::require(toAnnualExchangeData(datum) == expected, "a band row keeps every field");
}

template <class Item>
void roundTrip(std::string_view bytes) {
    using Envelope = ResultEnvelope<Item>;
    const auto decoded = Envelope::decode(bytes);
    if (!decoded) {
        fuzz::require(!decoded.error().reason.empty(), "a refused reply says why");
        return;
    }
    const auto* envelope = &decoded.value();
    json out = json::object();
    put(out, "status", envelope->status);
    put(out, "code", envelope->code);
    put(out, "message", envelope->message);
    if (envelope->data) {
        out["data"] = json::array();
        for (const auto& item : *envelope->data) {
            out["data"].push_back(wire(item));
            store(item);
        }
    }
    const auto again = Envelope::decode(out.dump());
    fuzz::require(again.has_value(), "a decoded reply written out decodes again");
    fuzz::require(again.value() == *envelope,
                  "a decoded reply written out decodes to the same rows");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::text(data, size);
    roundTrip<ModelDetail>(bytes);
    roundTrip<PriceDatum>(bytes);
    roundTrip<ExchangeDatum>(bytes);
    return 0;
}
