#include "catalogue/PriceData.h"

#include "catalogue/RecordTable.h"

// Lookups pick prices by the titles of their four related records, so every
// relation column is indexed for the join from a title back to its price.
const EntityDescription<PriceData>& PriceData::entity() {
    using enum EntityShape::Indexing;
    static const EntityDescription<PriceData> description =
        EntityDescription<PriceData>("PriceData")
            .attribute("id", &PriceData::id)
            .attribute("headerID", &PriceData::headerID)
            .attribute("matarialShortTextID", &PriceData::matarialShortTextID)
            .attribute("usageID", &PriceData::usageID)
            .attribute("itemDescriptionID", &PriceData::itemDescriptionID)
            .attribute("latestPrice", &PriceData::latestPrice)
            .attribute("oldPrice", &PriceData::oldPrice)
            .attribute("priceData", &PriceData::priceData)
            .attribute("countryID", &PriceData::countryID)
            .attribute("language", &PriceData::language)
            .attribute("createdAt", &PriceData::createdAt)
            .attribute("updatedAt", &PriceData::updatedAt)
            .relation("header", &PriceData::header, indexed)
            .relation("matarial", &PriceData::matarial, indexed)
            .relation("usage", &PriceData::usage, indexed)
            .relation("itemDescription", &PriceData::itemDescription, indexed);
    return description;
}
