#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calculation/EditPriceDataSource.h"
#include "calculation/PriceKey.h"

// Catalogue prices written into the real store file through updateQueue.
struct CataloguePrice {
    std::string usage;
    std::string header;
    std::string material;
    std::string item;
    std::optional<std::string> latestPrice;
    std::optional<std::string> priceDate = std::nullopt;
};

namespace CatalogueFixture {

void write(const std::vector<CataloguePrice>& prices);
// Removes every price, after what is queued on the store has run.
void clear();
// The prices of both worked examples (the stand-in's sample catalogue).
std::vector<CataloguePrice> workedExample();
// The same with the current fibre scope's transactional cost filed under a title no lookup
// asks for, so that the lookup titled `unmatchedTitle` matches nothing.
std::vector<CataloguePrice> workedExampleWithAnUnmatchedPrice();
// The same with the prices' own dates: every one of `examplePriceDate` but the current
// capital costs, whose latest (summed into one figure) is `latestCapitalDate`.
std::vector<CataloguePrice> workedExampleDated();
inline const std::string examplePriceDate = "2026-11-01";
inline const std::string latestCapitalDate = "2026-11-20";
inline const std::string unmatchedTitle =
    "VELMORA Reusable / Ridiv(O4) / Current Usage / Transactional Cost";
// A price form laid out as the editing form is (six sections of 4, 4, 3, 4, 3 and 1
// rows), every value empty; `values` are {section, row, text}.
struct Value {
    size_t section;
    size_t row;
    std::string text;
};
EditPriceDataSource form(const std::vector<Value>& values);
// The worked example's future figures as a future form.
EditPriceDataSource futureForm();
// The same with the maker's single-use scope edited to 700.
EditPriceDataSource editedFutureForm();

}  // namespace CatalogueFixture
