// Catalogue replies: every byte string is decoded as each of the three envelopes.
// A reply that decodes must come back the same after being written out again as the
// service would send it, and must give a storable record for every row.
#include <nlohmann/json.hpp>
#include <variant>

#include "FuzzSupport.h"
#include "catalogue/Headers.h"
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

void store(const ModelDetail& detail) {
    fuzz::require(toTitleRecord<Headers>(detail).id == detail.id.value_or(0),
                  "a title row keeps its identifier");
}
void store(const PriceDatum& datum) {
    fuzz::require(toPriceData(datum).id == datum.id.value_or(0), "a price row keeps its id");
}
void store(const ExchangeDatum& datum) {
    fuzz::require(toAnnualExchangeData(datum).id == datum.id.value_or(0),
                  "a band row keeps its id");
}

template <class Item>
void roundTrip(std::string_view bytes) {
    using Envelope = ResultEnvelope<Item>;
    const auto decoded = Envelope::decode(bytes);
    const auto* envelope = std::get_if<Envelope>(&decoded);
    if (!envelope) {
        fuzz::require(!std::get<DecodingFailure>(decoded).reason.empty(),
                      "a refused reply says why");
        return;
    }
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
    const auto* second = std::get_if<Envelope>(&again);
    fuzz::require(second != nullptr, "a decoded reply written out decodes again");
    fuzz::require(*second == *envelope, "a decoded reply written out decodes to the same rows");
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
