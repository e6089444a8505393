#pragma once

#include <vector>

#include "catalogue/Connection.h"
#include "catalogue/EntityShape.h"
#include "catalogue/StoreError.h"

// Brings a store file's tables and indexes to the data model, in one transaction
// on the connection given: a new file gets every table; a file made by an earlier
// version keeps its rows and gains the columns it lacks (a mirror's column filled
// from the related records), the indexes the model declares, and loses the indexes
// the model no longer declares. Run once when the store opens.
class StoreSchema final {
public:
    static StoreResult<void> apply(Connection& connection,
                                   const std::vector<const EntityShape*>& model);

private:
    static StoreResult<void> applyInTransaction(Connection& connection,
                                                const std::vector<const EntityShape*>& model);
    static StoreResult<void> addMissingColumns(Connection& connection, const EntityShape& entity);
    static StoreResult<void> dropUndeclaredIndexes(Connection& connection,
                                                   const std::vector<const EntityShape*>& model);
};
