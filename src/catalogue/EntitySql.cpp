/*
 * Builds each SQL text for an entity from its shape alone. Every text quotes its identifiers with
 * quoted(). Each writing statement takes the column order from writtenColumns, so insert and
 * update parameters line up with what RecordTable binds: attributes, relation rowids, then mirror
 * digests. The table keeps its own "rowid" key, which is not counted among the columns.
 */
#include "catalogue/EntitySql.h"

#include "catalogue/TextDigest.h"

namespace {

// Integers and booleans share INTEGER; numeric columns are NOT NULL DEFAULT 0, so rows from ALTER
// TABLE ADD COLUMN read 0, while text columns may hold NULL.
std::string columnDefinition(const EntityShape::Attribute& attribute) {
    switch (attribute.kind) {
        case EntityShape::Kind::int16:
        case EntityShape::Kind::boolean:
            return " INTEGER NOT NULL DEFAULT 0";
        case EntityShape::Kind::real:
            return " REAL NOT NULL DEFAULT 0";
        case EntityShape::Kind::text:
            return " TEXT";
    }
    // Reached only by a Kind value outside the enumeration.
    return " TEXT";
}

// The SQL index name is the entity name, an underscore and `name`: entity "Prices" with index
// "byTitle" makes "Prices_byTitle".
std::string indexStatement(const EntityShape& entity, const std::string& name,
                           const std::vector<std::string>& columns) {
    std::string list;
    for (const auto& column : columns)
        list += (list.empty() ? "" : ", ") + EntitySql::quoted(column);
    return "CREATE INDEX IF NOT EXISTS " + EntitySql::quoted(entity.name + "_" + name) + " ON " +
           EntitySql::quoted(entity.name) + " (" + list + ")";
}

// The attribute columns, then the relation columns, then the mirrors: the order of
// the parameters.
std::vector<std::string> writtenColumns(const EntityShape& entity) {
    std::vector<std::string> columns;
    for (const auto& attribute : entity.attributes)
        columns.push_back(attribute.name);
    for (const auto& relation : entity.relations)
        columns.push_back(relation.name);
    for (const auto& mirror : entity.mirrors)
        columns.push_back(mirror.column());
    return columns;
}

}  // namespace

// Wraps the identifier in double quotes and doubles any quote inside it, so `a"b` becomes `"a""b"`
// and key-path names with dots or "#" stay single identifiers.
std::string EntitySql::quoted(std::string_view identifier) {
    std::string text = "\"";
    for (char character : identifier) {
        text += character;
        if (character == '"') text += '"';
    }
    return text + "\"";
}

std::vector<EntitySql::Column> EntitySql::columns(const EntityShape& entity) {
    std::vector<Column> all;
    for (const auto& attribute : entity.attributes)
        all.push_back({attribute.name, columnDefinition(attribute)});
    for (const auto& relation : entity.relations)
        all.push_back({relation.name, " INTEGER"});
    for (const auto& mirror : entity.mirrors)
        all.push_back({mirror.column(), " INTEGER"});
    return all;
}

std::string EntitySql::createTableStatement(const EntityShape& entity) {
    std::string table = "CREATE TABLE IF NOT EXISTS " + quoted(entity.name) +
                        " (\"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const auto& column : columns(entity))
        table += ", " + quoted(column.name) + column.definition;
    return table + ")";
}

// Indexed attributes and relations each get a single-column index, then the declared multi-column
// indexes. The returned name is always the SQL index's own name, for example "Prices_language".
std::vector<EntitySql::NamedIndex> EntitySql::indexStatements(const EntityShape& entity) {
    std::vector<NamedIndex> indexes;
    for (const auto& attribute : entity.attributes) {
        if (attribute.indexing == EntityShape::Indexing::indexed) {
            indexes.push_back({entity.name + "_" + attribute.name,
                               indexStatement(entity, attribute.name, {attribute.name})});
        }
    }
    for (const auto& relation : entity.relations) {
        if (relation.indexing == EntityShape::Indexing::indexed) {
            indexes.push_back({entity.name + "_" + relation.name,
                               indexStatement(entity, relation.name, {relation.name})});
        }
    }
    for (const auto& index : entity.indexes) {
        std::vector<std::string> columns;
        for (const auto& column : index.columns) {
            // A listed name that is a mirror's key path ("header.title") is replaced by its column
            // ("header.title#"); any other name is used as given.
            const auto* mirror = entity.findMirror(column);
            columns.push_back(mirror ? mirror->column() : column);
        }
        indexes.push_back(
            {entity.name + "_" + index.name, indexStatement(entity, index.name, columns)});
    }
    return indexes;
}

std::string EntitySql::addColumnStatement(const EntityShape& entity, const Column& column) {
    return "ALTER TABLE " + quoted(entity.name) + " ADD COLUMN " + quoted(column.name) +
           column.definition;
}

std::string EntitySql::fillMirrorStatement(const EntityShape& entity,
                                           const EntityShape::Mirror& mirror) {
    // Expects mirror.relation to name one of the entity's relations, because the result is
    // dereferenced. A row whose relation column is NULL matches no row in the subquery, so its
    // mirror becomes NULL.
    const auto* relation = entity.findRelation(mirror.relation);
    return "UPDATE " + quoted(entity.name) + " SET " + quoted(mirror.column()) + " = (SELECT " +
           TextDigest::sqlFunction + "(" + quoted(mirror.attribute) + ") FROM " +
           quoted(relation->target->name) + " WHERE \"rowid\" = " + quoted(entity.name) + "." +
           quoted(relation->name) + ")";
}

std::string EntitySql::insertStatement(const EntityShape& entity) {
    const auto columns = writtenColumns(entity);
    // SQL has no empty column list, so an entity with no written columns inserts with DEFAULT
    // VALUES and gets only a new rowid.
    if (columns.empty()) return "INSERT INTO " + quoted(entity.name) + " DEFAULT VALUES";
    std::string names;
    std::string parameters;
    for (const auto& column : columns) {
        names += (names.empty() ? "" : ", ") + quoted(column);
        parameters += parameters.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + quoted(entity.name) + " (" + names + ") VALUES (" + parameters + ")";
}

std::string EntitySql::updateStatement(const EntityShape& entity) {
    std::string assignments;
    for (const auto& column : writtenColumns(entity)) {
        assignments += (assignments.empty() ? "" : ", ") + quoted(column) + " = ?";
    }
    // A no-op assignment keeps the UPDATE valid when there are no columns; the statement then has
    // one parameter, the rowid.
    if (assignments.empty()) assignments = "\"rowid\" = \"rowid\"";
    return "UPDATE " + quoted(entity.name) + " SET " + assignments + " WHERE \"rowid\" = ?";
}

std::string EntitySql::deleteAllStatement(const EntityShape& entity) {
    return "DELETE FROM " + quoted(entity.name);
}

// Collects every relation column, in any entity of `model`, whose target is this very shape.
// Targets are compared by address, so `entity` must be the shape object the relations point at.
std::string EntitySql::deleteUnreferencedStatement(const EntityShape& entity,
                                                   const std::vector<const EntityShape*>& model) {
    std::string linked;
    for (const auto* owner : model) {
        for (const auto& relation : owner->relations) {
            if (relation.target != &entity) continue;
            linked += (linked.empty() ? "SELECT " : " UNION ALL SELECT ") + quoted(relation.name) +
                      " FROM " + quoted(owner->name) + " WHERE " + quoted(relation.name) +
                      " IS NOT NULL";
        }
    }
    // When no relation targets the entity, every row is unreferenced.
    if (linked.empty()) return deleteAllStatement(entity);
    return deleteAllStatement(entity) + " WHERE \"rowid\" NOT IN (" + linked + ")";
}
