/*
 * Brings the schema up to the model inside one write transaction. Each entity's table is created
 * and given the columns it lacks; newly added mirror columns are filled at that moment. Indexes on
 * model tables that the model no longer names are dropped, and then every declared index is
 * created. Any failed step rolls everything back and returns that step's error.
 */
#include "catalogue/StoreSchema.h"

#include <algorithm>
#include <set>
#include <string>

#include "catalogue/EntitySql.h"

namespace {

// Column `column` of every row `sql` gives, as text.
StoreResult<std::vector<std::string>> columnValues(Connection& connection, const std::string& sql,
                                                   int column = 0) {
    // A failed prepare returns its error before Reset is taken or anything is read.
    VELMORA_TRY(statement, connection.prepare(sql));
    Statement::Reset reset(*statement);
    std::vector<std::string> values;
    // The loop ends only on done. A failed step returns the connection's error for sql, and the
    // Reset still cleans the statement on the way out.
    for (auto step = statement->step(); step != Statement::Step::done; step = statement->step()) {
        if (step == Statement::Step::failed) return connection.error(sql);
        values.push_back(statement->text(column));
    }
    return values;
}

}  // namespace

StoreResult<void> StoreSchema::apply(Connection& connection,
                                     const std::vector<const EntityShape*>& model) {
    // BEGIN IMMEDIATE takes the write lock at the start, so no other writer can change the schema
    // between reading it and altering it.
    VELMORA_TRY(connection.execute("BEGIN IMMEDIATE"));
    auto applied = applyInTransaction(connection, model);
    if (applied) applied = connection.execute("COMMIT");
    // The rollback's own result is ignored, so the caller gets the error of the step that failed.
    if (!applied) (void)connection.execute("ROLLBACK");
    return applied;
}

StoreResult<void> StoreSchema::applyInTransaction(Connection& connection,
                                                  const std::vector<const EntityShape*>& model) {
    for (const auto* entity : model) {
        VELMORA_TRY(connection.execute(EntitySql::createTableStatement(*entity)));
        VELMORA_TRY(addMissingColumns(connection, *entity));
    }
    // This runs after every table has its full set of columns and before any declared index is
    // created.
    VELMORA_TRY(dropUndeclaredIndexes(connection, model));
    for (const auto* entity : model) {
        for (const auto& index : EntitySql::indexStatements(*entity))
            VELMORA_TRY(connection.execute(index.create));
    }
    return {};
}

StoreResult<void> StoreSchema::addMissingColumns(Connection& connection,
                                                 const EntityShape& entity) {
    VELMORA_TRY(
        existing,
        columnValues(connection, "PRAGMA table_info(" + EntitySql::quoted(entity.name) + ")", 1));
    for (const auto& column : EntitySql::columns(entity)) {
        if (std::find(existing.begin(), existing.end(), column.name) != existing.end()) continue;
        VELMORA_TRY(connection.execute(EntitySql::addColumnStatement(entity, column)));
        // A mirror is filled only in the open that adds its column. Later opens find the column
        // and skip it, so stored values are not rewritten.
        for (const auto& mirror : entity.mirrors) {
            if (mirror.column() == column.name)
                VELMORA_TRY(connection.execute(EntitySql::fillMirrorStatement(entity, mirror)));
        }
    }
    return {};
}

StoreResult<void> StoreSchema::dropUndeclaredIndexes(Connection& connection,
                                                     const std::vector<const EntityShape*>& model) {
    std::set<std::string> tables;
    std::set<std::string> declared;
    for (const auto* entity : model) {
        tables.insert(entity->name);
        for (const auto& index : EntitySql::indexStatements(*entity))
            declared.insert(index.name);
    }
    // SQLite's own indexes (of AUTOINCREMENT and UNIQUE) have no SQL text.
    const std::string listed =
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL";
    VELMORA_TRY(names, columnValues(connection, listed, 0));
    // The same query runs twice, once per column, and the two lists are paired by position. The
    // loop stops at the shorter list.
    VELMORA_TRY(owners, columnValues(connection, listed, 1));
    for (std::size_t i = 0; i < names.size() && i < owners.size(); ++i) {
        // Example: an index named on a table outside the model is kept; an index on "User" that
        // the model does not declare is dropped.
        if (!tables.count(owners[i]) || declared.count(names[i])) continue;
        VELMORA_TRY(connection.execute("DROP INDEX " + EntitySql::quoted(names[i])));
    }
    return {};
}
