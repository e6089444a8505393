/*
 * Builds User's store description once, in a function-local static. It maps each stored field by
 * name to its member and maps the two scenarios as relations.
 */
#include "catalogue/User.h"

#include "catalogue/RecordTable.h"

// Saved reports are fetched by the owner's e-mail address.
const EntityDescription<User>& User::entity() {
    static const EntityDescription<User> description =
        EntityDescription<User>("User")
            .attribute("countryID", &User::countryID)
            .attribute("countryName", &User::countryName)
            .attribute("currency", &User::currency)
            .attribute("email", &User::email, EntityShape::Indexing::indexed)
            .attribute("isSynced", &User::isSynced)
            .attribute("pdfCreationDate", &User::pdfCreationDate)
            .attribute("pdfFileName", &User::pdfFileName)
            .attribute("userId", &User::userId)
            .attribute("pdfDescription", &User::pdfDescription)
            .attribute("pdfURL", &User::pdfURL)
            .relation("current", &User::current)
            .relation("future", &User::future);
    return description;
}
