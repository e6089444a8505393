#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/EditPriceDataSource.h"
#include "calculation/PriceKey.h"
#include "catalogue/SharedDB.h"
#include "platform/UserDefaults.h"

// A row of the price editing form that stands in for a catalogue figure, by
// position: section, then row within it, counting from 0.
struct FormRow {
    size_t section = 0;
    size_t row = 0;
};

// Every figure the calculation multiplies comes from here: from the scenario's
// edited form when one is stored in the user defaults, else from the catalogue in the
// store. Catalogue lookups run on the store's readQueue, one at a time in submission
// order, and call back on that queue's thread; figures from a form are computed and
// delivered at once on the calling thread. A lookup is a small value: copies share
// the store and the defaults.
class PriceLookup final {
public:
    using Completion = std::function<void(double)>;

    // `currency` is the current country's text before every amount ("" without a
    // country); it is dropped from the figures of a form.
    PriceLookup(SharedDB& store, UserDefaults& defaults, std::string currency);

    // The sum of the latest prices of every catalogue record matching the key; an
    // absent or unreadable price counts 0, no match gives 0. Runs on the calling
    // thread (callers submit it to readQueue).
    void lookupPrice(const PriceKey& key, const Completion& completion) const;
    // One total over the keys, in order; one delivery.
    void lookupPriceTotal(const std::vector<PriceKey>& keys, const Completion& completion) const;

    // The number in one row of a form: `currency` and every space removed, then read
    // strictly; anything else is 0, and so is a row the form does not have.
    static double editedValue(const EditPriceDataSource& form, size_t section, size_t row,
                              const std::string& currency);

    // The figure of `tab`: the sum of `rows` of the stored form when there is one
    // (computed now), else the catalogue total of `keys` (one readQueue operation).
    void priceFigure(CalculationTab tab, const std::vector<FormRow>& rows,
                     std::vector<PriceKey> keys, Completion completion) const;
    // A figure that has no form row: always the catalogue, on readQueue.
    void catalogueFigure(std::vector<PriceKey> keys, Completion completion) const;

    // The stored form of `tab`, if any: read once by a caller that takes many figures.
    std::optional<EditPriceDataSource> editedForm(CalculationTab tab) const;
    // The sum of `rows` of a form.
    double formFigure(const EditPriceDataSource& form, const std::vector<FormRow>& rows) const;

    // One catalogue figure of several asked for at once.
    struct CatalogueRequest {
        std::vector<PriceKey> keys;
        Completion completion;
        // When set, told before `completion` whether every key matched a record.
        std::function<void(bool)> matched = {};
        // When set, told before `completion` the latest date of the prices summed, if any
        // of them has one.
        std::function<void(std::optional<std::string>)> dated = {};
    };
    // The catalogue totals of every request, in one readQueue operation and one
    // context, in order: a calculation's figures cost one hop, not one each.
    void catalogueFigures(std::vector<CatalogueRequest> requests) const;

private:
    SharedDB& store;
    UserDefaults& defaults;
    std::string currency;
};
