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

    std::string name;
    std::vector<Attribute> attributes;
    std::vector<Relation> relations;

    // How many columns a fetch selects for one record: its rowid, its attributes,
    // then each related record the same way, depth first.
    int selectedColumnCount() const;
    const Attribute* findAttribute(std::string_view attributeName) const;
    const Relation* findRelation(std::string_view relationName) const;
};
