#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/EntityDescription.h"
#include "catalogue/Headers.h"
#include "catalogue/ItemDescription.h"
#include "catalogue/MatarialText.h"
#include "catalogue/Usage.h"

// One catalogue price, with the four title records that classify it. Prices stay
// text as the service sent them; turning them into numbers is the reader's work.
struct PriceData final {
    std::int64_t rowid = 0;  // the stored row; 0 until saved
    std::int16_t id = 0;
    std::int16_t headerID = 0;
    std::int16_t matarialShortTextID = 0;
    std::int16_t usageID = 0;
    std::int16_t itemDescriptionID = 0;
    std::optional<std::string> latestPrice;
    std::optional<std::string> oldPrice;
    std::optional<std::string> priceData;  // the price's date
    std::int16_t countryID = 0;
    std::optional<std::string> language;
    std::optional<std::string> createdAt;
    std::optional<std::string> updatedAt;
    std::optional<Headers> header;
    std::optional<MatarialText> matarial;
    std::optional<Usage> usage;
    std::optional<ItemDescription> itemDescription;

    bool operator==(const PriceData&) const = default;

    static const EntityDescription<PriceData>& entity();
};
