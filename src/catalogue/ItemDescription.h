#pragma once

#include "catalogue/TitleRecord.h"

// The cost item of a price: price per scope, cleaning cost per procedure, and so
// on. Every price lookup compares the cost item, and of its four titles the cost
// item (one of eleven) sets the fewest prices apart, so lookups start from its
// index: the only one they need, and a plan that holds without statistics.
struct ItemDescription final : TitleRecord<ItemDescription, EntityShape::Indexing::indexed> {
    static constexpr const char* entityName = "ItemDescription";
};
