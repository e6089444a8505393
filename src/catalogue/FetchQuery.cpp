/*
 * Turns conditions and sort orders into one SELECT over an entity and everything it relates to.
 * Layout joins the entity tree depth first, with aliases t0, t1 and so on, and selects each join's
 * rowid and attributes. The column order therefore matches EntityShape::selectedColumnCount.
 * Builder resolves key paths against those joins and renders each condition. A join becomes an
 * inner JOIN only when an ANDed condition needs it, and stays a LEFT JOIN otherwise. bind() then
 * supplies the values in the order their placeholders appear.
 */
#include "catalogue/FetchQuery.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

#include "catalogue/EntitySql.h"
#include "catalogue/TextDigest.h"

namespace {

// A resolved key path: its qualified SQL column, the joins it passes through, and the attribute's
// kind.
struct Column {
    std::string sql;
    std::set<int> joins;  // the joins a non-null value of this column needs
    EntityShape::Kind kind;
};

}  // namespace

FetchQuery::Layout::Layout(const EntityShape& entity) {
    // The root goes in first, with no parent, so it is join 0 with alias t0 and its row is never
    // optional.
    add(entity, -1, "");
    std::string columns;
    for (const auto& join : joins) {
        columns += (columns.empty() ? "" : ", ") + join.alias + ".\"rowid\"";
        for (const auto& attribute : join.entity->attributes) {
            columns += ", " + join.alias + "." + EntitySql::quoted(attribute.name);
        }
    }
    // Only the root's "Name AS t0" follows FROM; build() appends the other joins. Example: SELECT
    // t0."rowid", t0."language", t1."rowid", t1."title" FROM "Prices" AS t0.
    selection = "SELECT " + columns + " FROM " + joins.front().joined;
}

void FetchQuery::Layout::add(const EntityShape& entity, int parent, std::string relation) {
    // The index is taken before the push, so it is the new join's own position and alias number.
    const int index = static_cast<int>(joins.size());
    const auto alias = "t" + std::to_string(index);
    auto joined = EntitySql::quoted(entity.name) + " AS " + alias;
    if (parent >= 0) {
        // Example: "Tiers" AS t1 ON t1."rowid" = t0."tier". The parent always has a lower index,
        // so its alias is already defined when the joins are written in order.
        joined += " ON " + alias + ".\"rowid\" = " + joins[parent].alias + "." +
                  EntitySql::quoted(relation);
    }
    joins.push_back({&entity, alias, parent, std::move(relation), std::move(joined)});
    // Children are added after their parent, depth first. An entity reached through two relations
    // gets two separate joins.
    for (const auto& related : entity.relations)
        add(*related.target, index, related.name);
}

// Turns conditions and sort orders into SQL over a layout, noting which joins the
// conditions require.
class FetchQuery::Builder final {
public:
    // Holds one flag per join, all false until build() marks the joins that ANDed conditions need.
    explicit Builder(const Layout& layout) : layout(layout), required(layout.joins.size(), false) {}

    // Every dotted segment but the last must name a relation of the current join. The last must
    // name an attribute. "header.title" gives join = child(0, "header"), needed = {that join}, and
    // the column alias."title". A path with no dot stays on join 0 and needs no joins.
    StoreResult<Column> resolve(const std::string& keyPath) const {
        int join = 0;
        std::set<int> needed;
        std::string::size_type start = 0;
        for (auto dot = keyPath.find('.'); dot != std::string::npos;
             start = dot + 1, dot = keyPath.find('.', start)) {
            join = child(join, keyPath.substr(start, dot - start));
            if (join < 0) return notFound(keyPath);
            needed.insert(join);
        }
        const auto& joined = layout.joins[join];
        // A path that ends at a relation's name, not an attribute, is not found.
        const auto* attribute = joined.entity->findAttribute(keyPath.substr(start));
        if (!attribute) return notFound(keyPath);
        return Column{joined.alias + "." + EntitySql::quoted(attribute->name), needed,
                      attribute->kind};
    }

    // Appends the SQL of `condition` and its values; gives the joins it needs.
    StoreResult<std::set<int>> render(const Condition& condition, std::string& sql,
                                      std::vector<Value>& values) const {
        if (condition.isDisjunction()) return renderDisjunction(condition, sql, values);
        VELMORA_TRY(column, resolve(condition.keyPath()));
        const bool isText = std::holds_alternative<std::string>(condition.value());
        // A text value must meet a text attribute, and any other value a boolean one. Comparisons
        // on int16 or real attributes are therefore refused.
        if (column.kind != (isText ? EntityShape::Kind::text : EntityShape::Kind::boolean)) {
            return StoreError{"the value compared with keypath " + condition.keyPath() +
                                  " is not of its type in entity <" + rootName() + ">",
                              ""};
        }
        sql += column.sql + " = ?";
        if (isText) {
            values.emplace_back(std::in_place_type<std::string>,
                                std::get<std::string>(condition.value()));
        } else {
            values.emplace_back(std::in_place_type<bool>, std::get<bool>(condition.value()));
        }
        // Comparing a missing related row's NULL with ? is never true, so treating these joins as
        // inner joins keeps the same result rows.
        return column.joins;
    }

    // For a condition on a key path that the fetched entity mirrors (or a disjunction
    // of such conditions on one key path), the comparison of the mirror's column with
    // the texts' digests, which the entity's indexes cover; the digests are appended
    // to the values. Nothing otherwise.
    std::optional<std::string> mirrorFilter(const Condition& condition,
                                            std::vector<Value>& values) const {
        const auto& root = *layout.joins.front().entity;
        // Wrapping a plain condition in a one-element list lets both cases go through the same
        // checks.
        const std::vector<Condition> single{condition};
        const auto& compared = condition.isDisjunction() ? condition.alternatives() : single;
        if (compared.empty()) return std::nullopt;
        const auto& keyPath = compared.front().keyPath();
        const auto* mirror = root.findMirror(keyPath);
        if (!mirror) return std::nullopt;
        // Every alternative must compare a text on the same key path; a nested disjunction,
        // another path or a boolean value gives no filter.
        for (const auto& alternative : compared) {
            if (alternative.isDisjunction() || alternative.keyPath() != keyPath ||
                !std::holds_alternative<std::string>(alternative.value())) {
                return std::nullopt;
            }
        }
        // Example: title "A" or "B" on a mirrored "header.title" gives t0."header.title#" IN (?,
        // ?), followed by two digests.
        std::string sql = layout.joins.front().alias + "." + EntitySql::quoted(mirror->column());
        if (compared.size() == 1) {
            sql += " = ?";
        } else {
            sql += " IN (";
            for (std::size_t i = 0; i < compared.size(); ++i)
                sql += i == 0 ? "?" : ", ?";
            sql += ")";
        }
        // These digests are pushed before render() pushes the condition's own values, matching the
        // order of the placeholders in the WHERE text.
        for (const auto& alternative : compared)
            values.emplace_back(std::in_place_type<std::int64_t>,
                                TextDigest::of(std::get<std::string>(alternative.value())));
        return sql;
    }

    const Layout& layout;
    // Public so that build() can mark the joins each condition needs.
    std::vector<bool> required;

private:
    const std::string& rootName() const { return layout.joins.front().entity->name; }

    // Finds the join reached from `parent` through `relation`; -1 when the parent's entity has no
    // such relation.
    int child(int parent, const std::string& relation) const {
        for (int index = 0; index < static_cast<int>(layout.joins.size()); ++index) {
            const auto& join = layout.joins[index];
            if (join.parent == parent && join.relation == relation) return index;
        }
        return -1;
    }

    StoreError notFound(const std::string& keyPath) const {
        return StoreError{"keypath " + keyPath + " not found in entity <" + rootName() + ">", ""};
    }

    // A row with an absent related record can still meet a disjunction through
    // another alternative, so it needs only the joins that every alternative needs.
    StoreResult<std::set<int>> renderDisjunction(const Condition& condition, std::string& sql,
                                                 std::vector<Value>& values) const {
        if (condition.alternatives().empty()) {
            // An empty disjunction is false ("0") and needs no joins.
            sql += "0";
            return std::set<int>();
        }
        std::optional<std::set<int>> common;
        sql += "(";
        for (const auto& alternative : condition.alternatives()) {
            // `common` is set only after the first alternative is rendered, so " OR " comes before
            // every alternative but the first.
            if (common) sql += " OR ";
            VELMORA_TRY(joinsNeeded, render(alternative, sql, values));
            if (!common) {
                common = joinsNeeded;
            } else {
                // Example: alternatives needing {1} and {1, 2} share {1}; {1} and {} share
                // nothing, so join 1 stays a LEFT JOIN.
                std::set<int> both;
                std::set_intersection(common->begin(), common->end(), joinsNeeded.begin(),
                                      joinsNeeded.end(), std::inserter(both, both.end()));
                common = std::move(both);
            }
        }
        sql += ")";
        return *common;
    }
};

// Conditions are ANDed in order, and any failure to resolve or type-check one ends the build with
// its error.
StoreResult<FetchQuery> FetchQuery::build(const Layout& layout,
                                          const std::vector<Condition>& conditions,
                                          const std::vector<SortOrder>& sortOrders) {
    Builder builder(layout);
    FetchQuery query;
    std::string where;
    for (const auto& condition : conditions) {
        if (!where.empty()) where += " AND ";
        // The mirror narrows the rows through an index; the related record's own
        // attribute is still compared, so the result is the same with or without it.
        if (auto narrowed = builder.mirrorFilter(condition, query.values)) {
            where += *narrowed + " AND ";
        }
        // Appends to `where` directly, so the placeholders stay in the same order as query.values.
        VELMORA_TRY(needed, builder.render(condition, where, query.values));
        for (int join : needed)
            builder.required[join] = true;
    }
    std::string orderBy;
    for (const auto& order : sortOrders) {
        // Sorting needs no join, so rows whose related record is absent stay in the result and
        // sort by NULL.
        VELMORA_TRY(resolved, builder.resolve(order.keyPath));
        orderBy += (orderBy.empty() ? " ORDER BY " : ", ") + resolved.sql +
                   (order.direction == SortOrder::Direction::ascending ? " ASC" : " DESC");
    }
    query.text = layout.selection;
    // Join 0 is already in the selection's FROM.
    for (std::size_t join = 1; join < layout.joins.size(); ++join) {
        query.text +=
            (builder.required[join] ? " JOIN " : " LEFT JOIN ") + layout.joins[join].joined;
    }
    // ORDER BY has no parameters, so every bound value belongs to the WHERE clause.
    if (!where.empty()) query.text += " WHERE " + where;
    query.text += orderBy;
    return query;
}

// Parameters are numbered from 1 in the order of `values`, which is the order of the ?
// placeholders in `text`.
void FetchQuery::bind(Statement& statement) const {
    int parameter = 1;
    for (const auto& value : values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            statement.bindText(parameter++, std::string_view(*text));
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            // Booleans are bound as 1 or 0, the integers their columns hold.
            statement.bindInteger(parameter++, std::int64_t(*flag ? 1 : 0));
        } else {
            // The remaining values are mirror digests.
            statement.bindInteger(parameter++, std::get<std::int64_t>(value));
        }
    }
}
