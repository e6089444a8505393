#include "catalogue/EntitySql.h"

namespace {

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
    return " TEXT";
}

std::string indexStatement(const EntityShape& entity, const std::string& column) {
    return "CREATE INDEX IF NOT EXISTS " + EntitySql::quoted(entity.name + "_" + column) + " ON " +
           EntitySql::quoted(entity.name) + " (" + EntitySql::quoted(column) + ")";
}

// The attribute columns, then the relation columns: the order of the parameters.
std::vector<std::string> writtenColumns(const EntityShape& entity) {
    std::vector<std::string> columns;
    for (const auto& attribute : entity.attributes)
        columns.push_back(attribute.name);
    for (const auto& relation : entity.relations)
        columns.push_back(relation.name);
    return columns;
}

}  // namespace

std::string EntitySql::quoted(std::string_view identifier) {
    std::string text = "\"";
    for (char character : identifier) {
        text += character;
        if (character == '"') text += '"';
    }
    return text + "\"";
}

std::vector<std::string> EntitySql::createStatements(const EntityShape& entity) {
    std::string table = "CREATE TABLE IF NOT EXISTS " + quoted(entity.name) +
                        " (\"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT";
    std::vector<std::string> indexes;
    for (const auto& attribute : entity.attributes) {
        table += ", " + quoted(attribute.name) + columnDefinition(attribute);
        if (attribute.indexing == EntityShape::Indexing::indexed) {
            indexes.push_back(indexStatement(entity, attribute.name));
        }
    }
    for (const auto& relation : entity.relations) {
        table += ", " + quoted(relation.name) + " INTEGER";
        if (relation.indexing == EntityShape::Indexing::indexed) {
            indexes.push_back(indexStatement(entity, relation.name));
        }
    }
    std::vector<std::string> statements{table + ")"};
    statements.insert(statements.end(), indexes.begin(), indexes.end());
    return statements;
}

std::string EntitySql::insertStatement(const EntityShape& entity) {
    const auto columns = writtenColumns(entity);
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
    if (assignments.empty()) assignments = "\"rowid\" = \"rowid\"";
    return "UPDATE " + quoted(entity.name) + " SET " + assignments + " WHERE \"rowid\" = ?";
}

std::string EntitySql::deleteAllStatement(const EntityShape& entity) {
    return "DELETE FROM " + quoted(entity.name);
}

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
    if (linked.empty()) return deleteAllStatement(entity);
    return deleteAllStatement(entity) + " WHERE \"rowid\" NOT IN (" + linked + ")";
}
