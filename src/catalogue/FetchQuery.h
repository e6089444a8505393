#pragma once

#include <string>
#include <vector>

#include "catalogue/Condition.h"
#include "catalogue/EntityShape.h"
#include "catalogue/SortOrder.h"
#include "catalogue/Statement.h"
#include "catalogue/StoreError.h"

// The SELECT of one fetch: the entity's columns and, through one join per to-one
// relation, those of every related record (rowid, attributes, then relations, depth
// first, the order RecordTable reads them in). A relation that a condition requires
// is an inner join, so the query planner may start from that relation's index;
// every other one is a left join and an absent related record reads as absent.
// The conditions' values become parameters, bound by `bind`.
class FetchQuery final {
public:
    // Fails on a key path the entity does not have, or a value of the wrong type.
    static StoreResult<FetchQuery> build(const EntityShape& entity,
                                         const std::vector<Condition>& conditions,
                                         const std::vector<SortOrder>& sortOrders);

    const std::string& sql() const { return text; }
    void bind(Statement& statement) const;

private:
    FetchQuery() = default;

    std::string text;
    std::vector<Condition::Value> values;
};
