// Catalogue replies: every byte string is decoded as each of the three envelopes.
// A reply that decodes must come back the same after being written out again as the
// service would send it, and every row's stored record must keep each of its fields.
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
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

// A stored field keeps what the reply sent: the same value, 0 for an absent number.
template <class Stored, class Sent>
bool keeps(const Stored& stored, const std::optional<Sent>& sent) {
    if constexpr (std::is_arithmetic_v<Stored>) {
        return stored == sent.value_or(0);
    } else {
        return stored == sent;
    }
}

// A stored title record keeps the nested object's id and title (an empty record for none).
template <class Title>
bool keeps(const std::optional<Title>& stored, const std::optional<ModelDetail>& sent) {
    return stored && stored->rowid == 0 && keeps(stored->id, sent ? sent->id : std::nullopt) &&
           stored->title == (sent ? sent->title : std::nullopt);
}

void store(const ModelDetail& detail) {
    fuzz::require(keeps(std::optional(toTitleRecord<Headers>(detail)), std::optional(detail)),
                  "a title row keeps every field");
}

// Every field of the stored record, each against the key it comes from.
void store(const PriceDatum& datum) {
    const PriceData price = toPriceData(datum);
    const auto language =
        datum.language ? std::optional(std::string(toText(*datum.language))) : std::nullopt;
    fuzz::require(
        price.rowid == 0 && keeps(price.id, datum.id) && keeps(price.headerID, datum.headerID) &&
            keeps(price.matarialShortTextID, datum.matarialShortTextID) &&
            keeps(price.usageID, datum.usageID) &&
            keeps(price.itemDescriptionID, datum.itemDescriptionID) &&
            keeps(price.latestPrice, datum.latestPrice) && keeps(price.oldPrice, datum.oldPrice) &&
            keeps(price.priceData, datum.priceDate) && keeps(price.countryID, datum.countryID) &&
            price.language == language && keeps(price.createdAt, datum.createdAt) &&
            keeps(price.updatedAt, datum.updatedAt) && keeps(price.header, datum.headerData) &&
            keeps(price.matarial, datum.materialShort) && keeps(price.usage, datum.usagesData) &&
            keeps(price.itemDescription, datum.itemDescription),
        "a price row keeps every field");
}

void store(const ExchangeDatum& datum) {
    const AnnualExchangeData band = toAnnualExchangeData(datum);
    fuzz::require(
        band.rowid == 0 && keeps(band.id, datum.id) && keeps(band.tierID, datum.tierID) &&
            keeps(band.annualExMin, datum.annualExchangeMin) &&
            keeps(band.annualExMax, datum.annualExchangeMax) &&
            keeps(band.createdAt, datum.createdAt) && keeps(band.countrtID, datum.countryID) &&
            keeps(band.language, datum.language) && keeps(band.updateAt, datum.updatedAt) &&
            keeps(band.exchangPrice, datum.annualExchangePrice) &&
            keeps(band.tier, datum.tierDetail),
        "a band row keeps every field");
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
