#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "catalogue/EntityShape.h"
#include "catalogue/StoreError.h"
#include "catalogue/TextDigest.h"

class Connection;
class Statement;
template <class Record>
class RecordTable;

// How the record type `Record` is kept in the store: its shape, the member behind
// each attribute and, for each to-one relation, how the related record is written
// and read. Every stored record type returns its one description from a static
// `entity()`; everything the store does with records is generated from it.
// A description with relations calls RecordTable, so the file that builds one
// includes "catalogue/RecordTable.h".
template <class Record>
class EntityDescription final {
public:
    using Member = std::variant<std::int16_t Record::*, double Record::*, bool Record::*,
                                std::optional<std::string> Record::*>;

    struct Relation {
        // Stores the related record (a new row when it has none yet) and gives the
        // rowid to link; nothing when the relation is empty.
        std::function<StoreResult<std::optional<std::int64_t>>(Connection&, const Record&)> write;
        // Reads the related record from a fetched row, moving `column` past it.
        std::function<StoreResult<void>(const Statement&, int& column, Record&)> read;
        std::function<void(Record&)> forgetIdentity;
    };

    explicit EntityDescription(std::string name) { layout.name = std::move(name); }

    EntityDescription& attribute(std::string name, Member member,
                                 EntityShape::Indexing indexing = EntityShape::Indexing::none) {
        layout.attributes.push_back({std::move(name), kindOf(member), indexing});
        attributeMembers.push_back(member);
        return *this;
    }

    template <class Related>
    EntityDescription& relation(std::string name, std::optional<Related> Record::*member,
                                EntityShape::Indexing indexing = EntityShape::Indexing::none) {
        layout.relations.push_back({std::move(name), &Related::entity().shape(), indexing});
        relationAccess.push_back(
            Relation{[member](Connection& connection,
                              const Record& owner) -> StoreResult<std::optional<std::int64_t>> {
                         if (!(owner.*member)) return std::optional<std::int64_t>();
                         Related related = *(owner.*member);
                         VELMORA_TRY(rowid, RecordTable<Related>::write(connection, related));
                         return std::optional<std::int64_t>(rowid);
                     },
                     [member](const Statement& row, int& column, Record& owner) {
                         return RecordTable<Related>::readRelated(row, column, owner.*member);
                     },
                     [member](Record& owner) {
                         if (owner.*member) RecordTable<Related>::forgetIdentity(*(owner.*member));
                     }});
        return *this;
    }

    // Keeps the digest of `attribute` of the record related through `relation` in the
    // record's own row: see EntityShape::Mirror.
    template <class Related>
    EntityDescription& mirror(
        std::string relationName, std::optional<Related> Record::*relation,
        std::string attributeName,
        std::type_identity_t<std::optional<std::string> Related::*> attribute) {
        layout.mirrors.push_back({std::move(relationName), std::move(attributeName)});
        mirrorAccess.push_back(
            [relation, attribute](const Record& owner) -> std::optional<std::int64_t> {
                if (!(owner.*relation) || !((*(owner.*relation)).*attribute)) return std::nullopt;
                return TextDigest::of(*((*(owner.*relation)).*attribute));
            });
        return *this;
    }

    EntityDescription& index(std::string name, std::vector<std::string> columns) {
        layout.indexes.push_back({std::move(name), std::move(columns)});
        return *this;
    }

    const EntityShape& shape() const { return layout; }
    const std::vector<Member>& members() const { return attributeMembers; }
    const std::vector<Relation>& relations() const { return relationAccess; }
    // The values of the mirrors, in their order.
    const std::vector<std::function<std::optional<std::int64_t>(const Record&)>>& mirrors() const {
        return mirrorAccess;
    }

private:
    static EntityShape::Kind kindOf(const Member& member) {
        return std::visit(
            [](auto pointer) {
                using Value = std::remove_cvref_t<decltype(std::declval<Record>().*pointer)>;
                if constexpr (std::is_same_v<Value, std::int16_t>) return EntityShape::Kind::int16;
                if constexpr (std::is_same_v<Value, double>) return EntityShape::Kind::real;
                if constexpr (std::is_same_v<Value, bool>) return EntityShape::Kind::boolean;
                return EntityShape::Kind::text;
            },
            member);
    }

    EntityShape layout;
    std::vector<Member> attributeMembers;
    std::vector<Relation> relationAccess;
    std::vector<std::function<std::optional<std::int64_t>(const Record&)>> mirrorAccess;
};
