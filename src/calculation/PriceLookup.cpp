#include "calculation/PriceLookup.h"

#include "calculation/UserEditedPriceInput.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "platform/NumberText.h"

namespace {

struct CatalogueTotal {
    double total = 0;
    bool matched = false;
    std::optional<std::string> latestDate = std::nullopt;

    // Dates are "yyyy-MM-dd", so the later of two is the greater text.
    void dated(const std::optional<std::string>& date) {
        if (date && !date->empty() && (!latestDate || *date > *latestDate)) latestDate = date;
    }
};

CatalogueTotal catalogueMatch(Context& context, const PriceKey& key) {
    CatalogueTotal found;
    // A failed query is logged by fetch and counts as no match, so the waiting cost
    // part still completes.
    const auto records = CoreDataUtility::fetch<PriceData>(context, key.conditions());
    if (!records) return found;
    found.matched = !records->empty();
    for (const auto& record : *records) {
        found.total += NumberText::decimalOrZero(record.latestPrice.value_or("0.0"));
        found.dated(record.priceData);
    }
    return found;
}

double catalogueTotal(Context& context, const PriceKey& key) {
    return catalogueMatch(context, key).total;
}

void eraseAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

}  // namespace

PriceLookup::PriceLookup(SharedDB& store, UserDefaults& defaults, std::string currency)
    : store(store), defaults(defaults), currency(std::move(currency)) {}

void PriceLookup::lookupPrice(const PriceKey& key, const Completion& completion) const {
    lookupPriceTotal({key}, completion);
}

void PriceLookup::lookupPriceTotal(const std::vector<PriceKey>& keys,
                                   const Completion& completion) const {
    double total = 0;
    store.read([&](Context& context) {
        for (const auto& key : keys)
            total += catalogueTotal(context, key);
    });
    completion(total);
}

double PriceLookup::editedValue(const EditPriceDataSource& form, size_t section, size_t row,
                                const std::string& currency) {
    if (section >= form.sections.size() || row >= form.sections[section].rows.size()) return 0;
    std::string text = form.sections[section].rows[row].value;
    eraseAll(text, currency);
    eraseAll(text, " ");
    return NumberText::decimalOrZero(text);
}

std::optional<EditPriceDataSource> PriceLookup::editedForm(CalculationTab tab) const {
    return UserEditedPriceInput(defaults).editedPrice(tab);
}

double PriceLookup::formFigure(const EditPriceDataSource& form,
                               const std::vector<FormRow>& rows) const {
    double figure = 0;
    for (const auto& position : rows)
        figure += editedValue(form, position.section, position.row, currency);
    return figure;
}

void PriceLookup::priceFigure(CalculationTab tab, const std::vector<FormRow>& rows,
                              std::vector<PriceKey> keys, Completion completion) const {
    if (const auto form = editedForm(tab)) {
        completion(formFigure(*form, rows));
        return;
    }
    catalogueFigure(std::move(keys), std::move(completion));
}

void PriceLookup::catalogueFigures(std::vector<CatalogueRequest> requests) const {
    if (requests.empty()) return;
    store.readQueue().addOperation([store = &store, requests = std::move(requests)] {
        std::vector<CatalogueTotal> totals(requests.size(), {0, true});
        // Every price of the run from one version of the catalogue, never some from the
        // version a download is replacing and some from the new one.
        store->read([&](Context& outer) {
            outer.readOneVersion([&](Context& context) {
                for (std::size_t i = 0; i < requests.size(); ++i) {
                    for (const auto& key : requests[i].keys) {
                        const auto found = catalogueMatch(context, key);
                        totals[i].total += found.total;
                        totals[i].matched = totals[i].matched && found.matched;
                        totals[i].dated(found.latestDate);
                    }
                }
            });
        });
        for (std::size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].matched) requests[i].matched(totals[i].matched);
            if (requests[i].dated) requests[i].dated(totals[i].latestDate);
            requests[i].completion(totals[i].total);
        }
    });
}

void PriceLookup::catalogueFigure(std::vector<PriceKey> keys, Completion completion) const {
    store.readQueue().addOperation(
        [lookup = *this, keys = std::move(keys), completion = std::move(completion)] {
            lookup.lookupPriceTotal(keys, completion);
        });
}
