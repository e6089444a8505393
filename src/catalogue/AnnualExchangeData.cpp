/*
 * Describes how AnnualExchangeData maps to the store: each listed field becomes an attribute under
 * the name given, and `tier` becomes a relation to its Tiers record.
 */
#include "catalogue/AnnualExchangeData.h"

#include "catalogue/RecordTable.h"

const EntityDescription<AnnualExchangeData>& AnnualExchangeData::entity() {
    // Built once on the first call and returned by reference after that. Attribute names are the
    // field names as spelled. rowid is left out because it is the stored row itself.
    static const EntityDescription<AnnualExchangeData> description =
        EntityDescription<AnnualExchangeData>("AnnualExchangeData")
            .attribute("id", &AnnualExchangeData::id)
            .attribute("tierID", &AnnualExchangeData::tierID)
            .attribute("annualExMin", &AnnualExchangeData::annualExMin)
            .attribute("annualExMax", &AnnualExchangeData::annualExMax)
            .attribute("createdAt", &AnnualExchangeData::createdAt)
            .attribute("countrtID", &AnnualExchangeData::countrtID)
            .attribute("language", &AnnualExchangeData::language)
            .attribute("updateAt", &AnnualExchangeData::updateAt)
            .attribute("exchangPrice", &AnnualExchangeData::exchangPrice)
            .relation("tier", &AnnualExchangeData::tier);
    return description;
}
