#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/AnnualExchangeData.h"
#include "catalogue/ModelDetail.h"

class WireObject;

// One row of the annual-exchange reply, as sent (keys in the comments); absent
// where the reply had the key missing or null. Its language is free text.
struct ExchangeDatum final {
    std::optional<std::int16_t> id;                  // "id"
    std::optional<std::int16_t> tierID;              // "tier_id"
    std::optional<std::int16_t> annualExchangeMin;   // "annual_exchange_min"
    std::optional<std::int16_t> annualExchangeMax;   // "annual_exchange_max"
    std::optional<std::string> annualExchangePrice;  // "annual_exchange_price"
    std::optional<std::string> createdAt;            // "created_at"
    std::optional<std::int16_t> countryID;           // "country_id"
    std::optional<std::string> language;             // "language"
    std::optional<std::string> updatedAt;            // "updated_at"
    std::optional<ModelDetail> tierDetail;           // "tier_detail"

    static constexpr const char* wireName = "ExchangeDatum";

    bool operator==(const ExchangeDatum&) const = default;
};

void readWire(WireObject& object, ExchangeDatum& datum);

// The stored band for a row: absent numbers 0, and a new tier record made from
// "tier_detail" (id 0 and no title when it is missing).
AnnualExchangeData toAnnualExchangeData(const ExchangeDatum& datum);
