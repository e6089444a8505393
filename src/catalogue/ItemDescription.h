#pragma once

#include "catalogue/TitleRecord.h"

// The cost item of a price: price per scope, cleaning cost per procedure, and so
// on.
struct ItemDescription final : TitleRecord<ItemDescription> {
    static constexpr const char* entityName = "ItemDescription";
};
