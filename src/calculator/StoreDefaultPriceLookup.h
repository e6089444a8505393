#pragma once

#include "calculator/DefaultPriceLookup.h"

// Catalogue figures from the local store, one operation on its read queue per key,
// in submission order; completions run on that queue's thread.
class StoreDefaultPriceLookup final : public DefaultPriceLookup {
public:
    void lookupPrice(const PriceKey& key, Completion completion) override;
};
