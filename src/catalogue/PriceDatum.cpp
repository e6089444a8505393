/*
 * Decodes one price row of a service reply into a PriceDatum and turns it into the PriceData that
 * is stored. readWire reads each key in the form its field needs: an integer, text, a language
 * code or a nested title object. toPriceData then puts 0 in place of absent numbers and builds a
 * title record for each of the four nested objects.
 */
#include "catalogue/PriceDatum.h"

#include "catalogue/WireObject.h"

void readWire(WireObject& object, PriceDatum& datum) {
    datum.id = object.integer<std::int16_t>("id");
    datum.headerID = object.integer<std::int16_t>("header_id");
    // The wire key is spelled "material" while the field is spelled "matarial".
    datum.matarialShortTextID = object.integer<std::int16_t>("material_short_text_id");
    datum.usageID = object.integer<std::int16_t>("usage_id");
    datum.itemDescriptionID = object.integer<std::int16_t>("item_description_id");
    datum.latestPrice = object.text("latest_price");
    datum.oldPrice = object.text("old_price");
    datum.priceDate = object.text("price_date");
    datum.countryID = object.integer<std::int16_t>("country_id");
    datum.language = object.language("language");
    datum.createdAt = object.text("created_at");
    datum.updatedAt = object.text("updated_at");
    datum.headerData = object.nested<ModelDetail>("header_data");
    datum.materialShort = object.nested<ModelDetail>("material_short");
    datum.usagesData = object.nested<ModelDetail>("usages_data");
    datum.itemDescription = object.nested<ModelDetail>("item_description");
}

PriceData toPriceData(const PriceDatum& datum) {
    PriceData price;
    price.id = datum.id.value_or(0);
    price.headerID = datum.headerID.value_or(0);
    price.matarialShortTextID = datum.matarialShortTextID.value_or(0);
    price.usageID = datum.usageID.value_or(0);
    price.itemDescriptionID = datum.itemDescriptionID.value_or(0);
    price.latestPrice = datum.latestPrice;
    price.oldPrice = datum.oldPrice;
    price.priceData = datum.priceDate;
    price.countryID = datum.countryID.value_or(0);
    // A present language is stored as its code, so Language::fr becomes "fr"; an absent one leaves
    // the column absent.
    if (datum.language) price.language = std::string(toText(*datum.language));
    price.createdAt = datum.createdAt;
    price.updatedAt = datum.updatedAt;
    // Each nested object yields a record even when absent, so every relation is set; a missing
    // object gives id 0 and no title.
    price.header = toTitleRecord<Headers>(datum.headerData);
    price.matarial = toTitleRecord<MatarialText>(datum.materialShort);
    price.usage = toTitleRecord<Usage>(datum.usagesData);
    price.itemDescription = toTitleRecord<ItemDescription>(datum.itemDescription);
    return price;
}
