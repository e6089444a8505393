#pragma once

#include <cstdint>
#include <string>
#include <variant>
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
// A condition on a related attribute that the entity mirrors (EntityShape::Mirror)
// is put on the mirror's digest too, so that the entity's index serves it.
// The conditions' values become parameters, bound by `bind`.
class FetchQuery final {
public:
    // What every fetch of one entity shares: its tables and selected columns.
    // Made once per entity, as it only depends on the entity's shape.
    class Layout final {
    public:
        explicit Layout(const EntityShape& entity);

    private:
        friend class FetchQuery;
        struct Join {
            const EntityShape* entity;
            std::string alias;
            int parent;  // -1 for the fetched entity
            std::string relation;
            std::string joined;  // "<table> AS <alias> ON <alias>.rowid = <parent>.<relation>"
        };
        void add(const EntityShape& entity, int parent, std::string relation);

        std::vector<Join> joins;
        std::string selection;  // "SELECT <columns> FROM <table> AS t0"
    };

    // Fails on a key path the entity does not have, or a value of the wrong type.
    static StoreResult<FetchQuery> build(const Layout& layout,
                                         const std::vector<Condition>& conditions,
                                         const std::vector<SortOrder>& sortOrders);

    const std::string& sql() const { return text; }
    void bind(Statement& statement) const;

private:
    class Builder;
    // A text or flag of a condition, or a digest for a mirror.
    using Value = std::variant<std::string, bool, std::int64_t>;
    FetchQuery() = default;

    std::string text;
    std::vector<Value> values;
};
