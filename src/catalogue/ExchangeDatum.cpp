/*
 * Reads one annual-exchange row from a wire object, key by key, into ExchangeDatum, and converts
 * the result into the stored AnnualExchangeData band. The conversion is the only place where
 * absent numbers turn into 0. The tier detail becomes a new Tiers record through toTitleRecord.
 */
#include "catalogue/ExchangeDatum.h"

#include "catalogue/WireObject.h"

void readWire(WireObject& object, ExchangeDatum& datum) {
    datum.id = object.integer<std::int16_t>("id");
    datum.tierID = object.integer<std::int16_t>("tier_id");
    // The two bounds are read with clampedInteger; every other numeric key is read with integer.
    datum.annualExchangeMin = object.clampedInteger<std::int16_t>("annual_exchange_min");
    datum.annualExchangeMax = object.clampedInteger<std::int16_t>("annual_exchange_max");
    datum.annualExchangePrice = object.text("annual_exchange_price");
    datum.createdAt = object.text("created_at");
    datum.countryID = object.integer<std::int16_t>("country_id");
    datum.language = object.text("language");
    datum.updatedAt = object.text("updated_at");
    datum.tierDetail = object.nested<ModelDetail>("tier_detail");
}

AnnualExchangeData toAnnualExchangeData(const ExchangeDatum& datum) {
    AnnualExchangeData band;
    band.id = datum.id.value_or(0);
    band.tierID = datum.tierID.value_or(0);
    band.annualExMin = datum.annualExchangeMin.value_or(0);
    band.annualExMax = datum.annualExchangeMax.value_or(0);
    band.createdAt = datum.createdAt;
    band.countrtID = datum.countryID.value_or(0);
    band.language = datum.language;
    band.updateAt = datum.updatedAt;
    band.exchangPrice = datum.annualExchangePrice;
    band.tier = toTitleRecord<Tiers>(datum.tierDetail);
    return band;
}
