#include "calculator/StoreDefaultPriceLookup.h"

void StoreDefaultPriceLookup::lookupPrice(const PriceKey& key, Completion completion) {
    prices.catalogueFigure({key}, std::move(completion));
}
