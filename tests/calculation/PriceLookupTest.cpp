#include "calculation/PriceLookup.h"

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "catalogue/SharedDB.h"
#include "shell/AppDependencies.h"

namespace {

using K = PriceKey;

PriceLookup standardLookup() {
    return PriceLookup(AppDependencies::standardStore(), UserDefaults::standard(), "");
}

double lookup(const PriceKey& key) {
    double figure = -1;
    standardLookup().lookupPrice(key, [&](double value) { figure = value; });
    return figure;
}

}  // namespace

TEST(PriceLookup, CatalogueFigureByFourTitles) {
    const std::string cur = K::currentUsage;
    CatalogueFixture::write({
        {cur, K::velmora, K::digital, K::cleaningCost, "30"},
        {cur, K::velmora, K::digital, K::reprocessingCost, "45"},
        {cur, K::velmora, K::fibre, K::cleaningCost, "30"},
        {cur, K::competitor, K::fibre, K::cleaningCost, "3"},
        {cur, K::velmora, K::digital, K::exchangeWithContract, "5000"},
        {cur, K::velmora, K::digital, K::exchangeWithoutContract, "6500"},
        {cur, K::competitor, K::digital, K::cleaningCost, "7"},
        {K::futureUsage, K::velmora, K::digital, K::cleaningCost, "9"},
        {cur, "VELMORA Reusable' OR '1'='1", K::digital, K::cleaningCost, "1000"},
    });
    struct Case {
        const char* rule;
        PriceKey key;
        double figure;
    };
    const Case cases[] = {
        {"cleaning plus reprocessing", K::cleaningAndReprocessing(K::velmora, K::digital, cur), 75},
        {"cleaning alone", K::cleaningAndReprocessing(K::velmora, K::fibre, cur), 30},
        {"exchange with contract", K::exchangePrice(K::velmora, K::digital, true), 5000},
        {"exchange without contract", K::exchangePrice(K::velmora, K::digital, false), 6500},
        {"any header adds up every scope's price", K::anyHeaderItem(K::fibre, cur, K::cleaningCost),
         33},
        {"no match", K::item(K::velmora, K::singleUse, cur, K::pricePerScope), 0},
        {"a title with SQL in it is only a title",
         K::item("VELMORA Reusable' OR '1'='1", K::digital, cur, K::cleaningCost), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(lookup(c.key), c.figure);
    }
    double total = 0;
    standardLookup().lookupPriceTotal({K::cleaningAndReprocessing(K::velmora, K::digital, cur),
                                       K::cleaningAndReprocessing(K::competitor, K::digital, cur)},
                                      [&](double value) { total = value; });
    EXPECT_DOUBLE_EQ(total, 82);
}

TEST(PriceLookup, EditedValueDropsCurrencyAndBlanks) {
    struct Case {
        const char* rule;
        std::string currency;
        std::string text;
        double figure;
    };
    const Case cases[] = {
        {"currency and blanks removed", "$", "$ 1 250.5", 1250.5},
        {"no country keeps the currency text", "", "$ 1 250.5", 0},
        {"currency of several letters", "A$", "A$12", 12},
        {"thousands separator", "€", "1,250", 0},
        {"empty", "€", "", 0},
        {"only blanks", "€", "   ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto form = CatalogueFixture::form({{2, 0, c.text}});
        EXPECT_DOUBLE_EQ(PriceLookup::editedValue(form, 2, 0, c.currency), c.figure);
    }
}

TEST(PriceLookup, RowTheFormDoesNotHaveCountsZero) {
    EditPriceDataSource shortForm;
    shortForm.sections.push_back(
        {0, "Dodadir AZ", {{0, "Cleaning", "20", EditPriceRowType::detail, false}}});
    EXPECT_DOUBLE_EQ(PriceLookup::editedValue(shortForm, 0, 0, ""), 20);
    EXPECT_DOUBLE_EQ(PriceLookup::editedValue(shortForm, 0, 3, ""), 0);
    EXPECT_DOUBLE_EQ(PriceLookup::editedValue(shortForm, 4, 0, ""), 0);
}
