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
    static std::string quoted(std::string_view identifier);
    static std::vector<std::string> createStatements(const EntityShape& entity);
    // Parameters: the attributes in order, then the relations' rowids.
    static std::string insertStatement(const EntityShape& entity);
    // Parameters as insertStatement, then the rowid of the row to change.
    static std::string updateStatement(const EntityShape& entity);
    static std::string deleteAllStatement(const EntityShape& entity);
    // Deletes the rows of `entity` that no relation of any entity of `model` links to.
    static std::string deleteUnreferencedStatement(const EntityShape& entity,
                                                   const std::vector<const EntityShape*>& model);
};
