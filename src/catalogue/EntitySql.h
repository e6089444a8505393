#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/EntityShape.h"

// The fixed SQL texts of an entity, generated from its shape: the table and its
// indexes, and the statements that insert, update and delete its rows. Every
// record's row identity is the column "rowid", never reused after a delete, so a
// relation column can only point at the row it was linked to or at nothing.
class EntitySql final {
public:
    struct Column {
        std::string name;
        std::string definition;  // " INTEGER NOT NULL DEFAULT 0", say
    };
    struct NamedIndex {
        std::string name;
        std::string create;
    };

    static std::string quoted(std::string_view identifier);
    // Every column but the rowid: attributes, relations, then mirrors.
    static std::vector<Column> columns(const EntityShape& entity);
    static std::string createTableStatement(const EntityShape& entity);
    static std::vector<NamedIndex> indexStatements(const EntityShape& entity);
    // For a table made before `column` was part of the entity.
    static std::string addColumnStatement(const EntityShape& entity, const Column& column);
    // Writes the digest of the related records' attribute into the mirror's column of
    // every row; needs TextDigest's SQL function on the connection.
    static std::string fillMirrorStatement(const EntityShape& entity,
                                           const EntityShape::Mirror& mirror);
    // Parameters: the attributes in order, then the relations' rowids, then the
    // mirrors' values.
    static std::string insertStatement(const EntityShape& entity);
    // Parameters as insertStatement, then the rowid of the row to change.
    static std::string updateStatement(const EntityShape& entity);
    static std::string deleteAllStatement(const EntityShape& entity);
    // Deletes the rows of `entity` that no relation of any entity of `model` links to.
    static std::string deleteUnreferencedStatement(const EntityShape& entity,
                                                   const std::vector<const EntityShape*>& model);
};
