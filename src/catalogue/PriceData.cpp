#include "catalogue/PriceData.h"

#include "catalogue/RecordTable.h"

// A lookup compares the four titles of a price, which live in four other tables,
// so no index of those tables can pick a key's prices alone: whichever title a
// lookup started from, it would go through every price of that title (over a
// thousand per cost item in a large catalogue). So each price keeps a copy of its
// four titles, written with the row, and one index over the copies finds a key's
// prices in one probe. The lookup still compares the linked records' titles (see
// FetchQuery), so a copy only narrows the search. Usage, product and cost item come
// first: a lookup of a product under any header leaves the header out.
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
            .relation("itemDescription", &PriceData::itemDescription)
            .mirror("header", &PriceData::header, "title", &Headers::title)
            .mirror("matarial", &PriceData::matarial, "title", &MatarialText::title)
            .mirror("usage", &PriceData::usage, "title", &Usage::title)
            .mirror("itemDescription", &PriceData::itemDescription, "title",
                    &ItemDescription::title)
            .index("lookup",
                   {"usage.title", "matarial.title", "itemDescription.title", "header.title"});
    return description;
}
