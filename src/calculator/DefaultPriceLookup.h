#pragma once

#include <functional>

#include "calculation/PriceKey.h"

// Looks up one catalogue figure for the price form's defaults. The completion is
// called once, on whichever thread the lookup ran.
class DefaultPriceLookup {
public:
    using Completion = std::function<void(double)>;

    virtual ~DefaultPriceLookup() = default;
    virtual void lookupPrice(const PriceKey& key, Completion completion) = 0;
};
