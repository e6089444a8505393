#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/Language.h"
#include "catalogue/ModelDetail.h"
#include "catalogue/PriceData.h"

class WireObject;

// One row of the price reply, as sent (keys in the comments); absent where the
// reply had the key missing or null.
struct PriceDatum final {
    std::optional<std::int16_t> id;                   // "id"
    std::optional<std::int16_t> headerID;             // "header_id"
    std::optional<std::int16_t> matarialShortTextID;  // "material_short_text_id"
    std::optional<std::int16_t> usageID;              // "usage_id"
    std::optional<std::int16_t> itemDescriptionID;    // "item_description_id"
    std::optional<std::string> latestPrice;           // "latest_price"
    std::optional<std::string> oldPrice;              // "old_price"
    std::optional<std::string> priceDate;             // "price_date"
    std::optional<std::int16_t> countryID;            // "country_id"
    std::optional<Language> language;                 // "language"
    std::optional<std::string> createdAt;             // "created_at"
    std::optional<std::string> updatedAt;             // "updated_at"
    std::optional<ModelDetail> headerData;            // "header_data"
    std::optional<ModelDetail> materialShort;         // "material_short"
    std::optional<ModelDetail> usagesData;            // "usages_data"
    std::optional<ModelDetail> itemDescription;       // "item_description"

    static constexpr const char* wireName = "PriceDatum";

    bool operator==(const PriceDatum&) const = default;
};

void readWire(WireObject& object, PriceDatum& datum);

// The stored price for a row: absent numbers 0, and four new title records made
// from the nested objects (with id 0 and no title for a missing one).
PriceData toPriceData(const PriceDatum& datum);
