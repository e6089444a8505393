#pragma once

#include <string>
#include <string_view>
#include <vector>

// The layout of one stored entity without its record type: the table of the same
// name, one column per attribute, and one column per to-one relation holding the
// related row's rowid. The store's SQL is generated from shapes; EntityDescription
// adds the typed access to a record's members.
struct EntityShape final {
    enum class Kind { int16, real, boolean, text };
    enum class Indexing { none, indexed };

    struct Attribute {
        std::string name;
        Kind kind;
        Indexing indexing;
    };
    struct Relation {
        std::string name;
        const EntityShape* target;
        Indexing indexing;
    };
    // The digest (TextDigest) of a related record's text attribute, kept in the
    // entity's own row and written with it, so that an index of the entity narrows
    // conditions that go through relations. Its column is named after the key path
    // ("header.title#").
    struct Mirror {
        std::string relation;
        std::string attribute;
        std::string keyPath() const { return relation + "." + attribute; }
        std::string column() const { return keyPath() + "#"; }
    };
    // An index over several columns, in order: attributes, relations, or mirrors
    // named by their key paths.
    struct Index {
        std::string name;
        std::vector<std::string> columns;
    };

    std::string name;
    std::vector<Attribute> attributes;
    std::vector<Relation> relations;
    std::vector<Mirror> mirrors;
    std::vector<Index> indexes;

    // How many columns a fetch selects for one record: its rowid, its attributes,
    // then each related record the same way, depth first.
    int selectedColumnCount() const;
    const Attribute* findAttribute(std::string_view attributeName) const;
    const Relation* findRelation(std::string_view relationName) const;
    // The mirror of `keyPath`, if the entity keeps one.
    const Mirror* findMirror(std::string_view keyPath) const;
};
