/*
 * Counts the columns a fetch selects for a shape, and looks up its attributes, relations and
 * mirrors by name; each lookup scans in order and gives the first match, or null when none
 * matches.
 */
#include "catalogue/EntityShape.h"

int EntityShape::selectedColumnCount() const {
    // The 1 is the rowid, and a relation adds its target's whole count, so nested rowids count
    // too: two attributes and one relation to a one-attribute shape give 1 + 2 + (1 + 1) = 5.
    int count = 1 + static_cast<int>(attributes.size());
    for (const auto& relation : relations)
        count += relation.target->selectedColumnCount();
    return count;
}

const EntityShape::Attribute* EntityShape::findAttribute(std::string_view attributeName) const {
    for (const auto& attribute : attributes) {
        if (attribute.name == attributeName) return &attribute;
    }
    return nullptr;
}

const EntityShape::Relation* EntityShape::findRelation(std::string_view relationName) const {
    for (const auto& relation : relations) {
        if (relation.name == relationName) return &relation;
    }
    return nullptr;
}

const EntityShape::Mirror* EntityShape::findMirror(std::string_view keyPath) const {
    for (const auto& mirror : mirrors) {
        if (mirror.keyPath() == keyPath) return &mirror;
    }
    return nullptr;
}
