#include "catalogue/PriceData.h"

#include "catalogue/RecordTable.h"

// A lookup goes from the cost item's title to the prices linking to it (see
// ItemDescription), hence the one indexed relation; the other titles are then
// checked by their rowids. Every further index would cost each saved row a page.
const EntityDescription<PriceData>& PriceData::entity() {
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
            .relation("header", &PriceData::header)
            .relation("matarial", &PriceData::matarial)
            .relation("usage", &PriceData::usage)
            .relation("itemDescription", &PriceData::itemDescription,
                      EntityShape::Indexing::indexed);
    return description;
}
