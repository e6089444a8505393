#pragma once

#include "calculation/PriceLookup.h"
#include "calculator/DefaultPriceLookup.h"

// Catalogue figures from the local store, one operation on its read queue per key,
// in submission order; completions run on that queue's thread.
class StoreDefaultPriceLookup final : public DefaultPriceLookup {
public:
    // Only catalogue figures are asked for: no form is read, so no currency is needed.
    StoreDefaultPriceLookup(SharedDB& store, UserDefaults& defaults)
        : prices(store, defaults, "") {}

    void lookupPrice(const PriceKey& key, Completion completion) override;

private:
    const PriceLookup prices;
};
