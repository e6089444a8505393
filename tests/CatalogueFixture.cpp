#include "CatalogueFixture.h"

#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "shell/AppDependencies.h"

namespace CatalogueFixture {

void write(const std::vector<CataloguePrice>& prices) {
    auto& db = AppDependencies::standardStore();
    db.updateQueue().addOperation([&] {
        db.update(
            [&](Context& context) {
                for (const auto& price : prices) {
                    PriceData record;
                    record.latestPrice = price.latestPrice;
                    record.priceData = price.priceDate;
                    record.header.emplace().title = price.header;
                    record.matarial.emplace().title = price.material;
                    record.usage.emplace().title = price.usage;
                    record.itemDescription.emplace().title = price.item;
                    context.insert(record);
                }
            },
            [](bool) {});
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
}

void clear() {
    auto& db = AppDependencies::standardStore();
    db.updateQueue().addOperation([&] {
        db.update([](Context& context) { CoreDataUtility::deleteAll<PriceData>(context); },
                  [](bool) {});
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
}

std::vector<CataloguePrice> workedExample() {
    using K = PriceKey;
    const std::string cur = K::currentUsage, fut = K::futureUsage;
    const std::string V = K::velmora, C = K::competitor;
    const std::string QN = K::digital, Z4 = K::fibre, SU = K::singleUse;
    return {
        {cur, V, QN, K::currentCapitalCost, "30000"},
        {cur, V, Z4, K::currentCapitalCost, "20000"},
        {cur, C, QN, K::currentCapitalCost, "25000"},
        {cur, V, QN, K::cleaningCost, "20"},
        {cur, V, QN, K::reprocessingCost, "30"},
        {cur, V, Z4, K::cleaningCost, "15"},
        {cur, V, Z4, K::reprocessingCost, "25"},
        {cur, C, QN, K::cleaningCost, "25"},
        {cur, C, QN, K::reprocessingCost, "35"},
        {cur, V, SU, K::pricePerScope, "900"},
        {cur, C, SU, K::pricePerScope, "800"},
        {cur, V, QN, K::meanTimeToRepair, "100"},
        {cur, V, Z4, K::meanTimeToRepair, "50"},
        {cur, V, QN, K::exchangeWithContract, "5000"},
        {cur, V, Z4, K::exchangeWithContract, "4000"},
        {cur, V, QN, K::exchangeWithoutContract, "6500"},
        {cur, V, Z4, K::exchangeWithoutContract, "5200"},
        {cur, V, QN, K::transactionalCost, "200"},
        {cur, V, Z4, K::transactionalCost, "150"},
        {cur, V, SU, K::redBagDisposalCost, "12.5"},
        {fut, V, QN, K::newCapitalCost, "30000"},
        {fut, V, Z4, K::newCapitalCost, "20000"},
        {fut, C, QN, K::newCapitalCost, "10000"},
        {fut, V, QN, K::cleaningCost, "15"},
        {fut, V, QN, K::reprocessingCost, "25"},
        {fut, V, Z4, K::cleaningCost, "15"},
        {fut, V, Z4, K::reprocessingCost, "20"},
        {fut, C, QN, K::cleaningCost, "25"},
        {fut, C, QN, K::reprocessingCost, "35"},
        {fut, V, SU, K::pricePerScope, "850"},
        {fut, C, SU, K::pricePerScope, "800"},
        {fut, V, QN, K::meanTimeToRepair, "120"},
        {fut, V, Z4, K::meanTimeToRepair, "60"},
        {fut, V, QN, K::transactionalCost, "180"},
        {fut, V, Z4, K::transactionalCost, "120"},
    };
}

std::vector<CataloguePrice> workedExampleDated() {
    auto prices = workedExample();
    for (auto& price : prices)
        price.priceDate = examplePriceDate;
    // The three current capital costs, summed into one figure, each of its own day.
    prices[0].priceDate = "2026-10-15";
    prices[1].priceDate = latestCapitalDate;
    prices[2].priceDate = "2026-09-01";
    return prices;
}

std::vector<CataloguePrice> workedExampleWithAnUnmatchedPrice() {
    auto prices = workedExample();
    for (auto& price : prices) {
        if (price.usage == PriceKey::currentUsage && price.material == PriceKey::fibre &&
            price.item == PriceKey::transactionalCost)
            price.item = "Transactional Costs";
    }
    return prices;
}

EditPriceDataSource form(const std::vector<Value>& values) {
    EditPriceDataSource form;
    int index = 0;
    const size_t rowsPerSection[] = {4, 4, 3, 4, 3, 1};
    for (size_t s = 0; s < std::size(rowsPerSection); ++s) {
        EditPriceSection section{static_cast<int>(s), "Section " + std::to_string(s), {}};
        for (size_t r = 0; r < rowsPerSection[s]; ++r) {
            section.rows.push_back({index++, "Row", "",
                                    s == 5 ? EditPriceRowType::button : EditPriceRowType::detail,
                                    false});
        }
        form.sections.push_back(section);
    }
    for (const auto& value : values)
        form.sections[value.section].rows[value.row].value = value.text;
    return form;
}

EditPriceDataSource futureForm() {
    return form({{0, 0, "15"},
                 {0, 1, "25"},
                 {0, 2, "120"},
                 {0, 3, "30000"},
                 {1, 0, "15"},
                 {1, 1, "20"},
                 {1, 2, "60"},
                 {1, 3, "20000"},
                 {2, 0, "850"},
                 {3, 0, "25"},
                 {3, 1, "35"},
                 // Left out of the future capital, whatever it holds.
                 {3, 3, "10000"}});
}

EditPriceDataSource editedFutureForm() {
    EditPriceDataSource edited = futureForm();
    edited.sections[2].rows[0].value = "700";
    return edited;
}

}  // namespace CatalogueFixture
