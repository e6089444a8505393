#include "calculator/StoreDefaultPriceLookup.h"

#include "calculation/PriceLookup.h"

void StoreDefaultPriceLookup::lookupPrice(const PriceKey& key, Completion completion) {
    PriceLookup::catalogueFigure({key}, std::move(completion));
}
