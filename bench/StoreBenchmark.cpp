#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceDatum.h"
#include "catalogue/SharedDB.h"
#include "platform/FileLocations.h"

// The store's two paths that grow with the catalogue: a price lookup by four titles
// over a large catalogue, and a download's replacement of every price row, saved
// row by row.

namespace {

const std::vector<std::string> headers{"VELMORA Reusable", "Competitor Reusable"};
const std::vector<std::string> materials{"Dodadir AZ", "Ridiv(O4)", "Single Use"};
const std::vector<std::string> usages{"Current Usage", "Future Usage"};
const std::vector<std::string> items{"Transactional Cost",
                                     "Price per Exchange with Service Contract",
                                     "Price per Exchange without Service Contract",
                                     "Cleaning Cost Per Procedure",
                                     "Reprocessing Cost Per Procedure",
                                     "New Capital Cost Needed",
                                     "Current Capital Cost",
                                     "Annual Service Cost",
                                     "Price per Scope",
                                     "Red Bag Disposal Cost",
                                     "MTR (Mean time to Repair)"};

// `count` price rows as a download converts them: first every key of the real
// catalogue once (132 rows), then rows of other cost items, so that a lookup
// matches what it would in a real catalogue however large the store grows.
std::vector<PriceData> catalogue(int count) {
    std::vector<PriceData> rows;
    for (int row = 0; row < count; ++row) {
        const bool real = row < static_cast<int>(headers.size() * materials.size() * usages.size() *
                                                 items.size());
        PriceDatum datum;
        datum.id = static_cast<std::int16_t>(row % 30000);
        datum.latestPrice = std::to_string(row % 1000) + ".50";
        datum.oldPrice = "0";
        datum.priceDate = "2024-01-01";
        datum.countryID = 49;
        datum.language = Language::de;
        datum.headerData = ModelDetail{1, headers[row % headers.size()]};
        datum.materialShort = ModelDetail{2, materials[row / 2 % materials.size()]};
        datum.usagesData = ModelDetail{3, usages[row / 6 % usages.size()]};
        datum.itemDescription = ModelDetail{
            4, real ? items[row / 12 % items.size()] : "Accessory " + std::to_string(row)};
        rows.push_back(toPriceData(datum));
    }
    return rows;
}

void replacePrices(Context& context, const std::vector<PriceData>& rows) {
    CoreDataUtility::deleteAll<PriceData>(context);
    for (const auto& row : rows) {
        context.insert(row);
        CoreDataUtility::save(context);
    }
}

// Fills the shared store with 20,000 prices once, as one save.
void fillLookupStore() {
    static const bool filled = [] {
        const auto rows = catalogue(20000);
        SharedDB::shared().update(
            [&](Context& context) {
                for (const auto& row : rows)
                    context.insert(row);
            },
            nullptr);
        return true;
    }();
    (void)filled;
}

// Sums the latest prices of the key's records, as the price lookup does; gives
// the sum and how many records it added.
std::pair<double, std::size_t> lookup(const std::vector<Condition>& key) {
    double total = 0;
    std::size_t matches = 0;
    SharedDB::shared().read([&](Context& context) {
        const auto prices = CoreDataUtility::fetch<PriceData>(context, key).value();
        for (const auto& price : prices) {
            total += std::strtod(price.latestPrice.value_or("0").c_str(), nullptr);
        }
        matches = prices.size();
    });
    return {total, matches};
}

std::vector<Condition> key(const std::string& header, const std::string& material,
                           const std::string& usage, Condition item) {
    return {Condition::equals("header.title", header),
            Condition::equals("matarial.title", material), Condition::equals("usage.title", usage),
            std::move(item)};
}

void PriceLookupOneItem(benchmark::State& state) {
    fillLookupStore();
    const auto scope = key("VELMORA Reusable", "Single Use", "Current Usage",
                           Condition::equals("itemDescription.title", "Price per Scope"));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(scope));
    state.counters["matches"] = 1;
}
BENCHMARK(PriceLookupOneItem)->Unit(benchmark::kMicrosecond);

void PriceLookupCleaningOrReprocessing(benchmark::State& state) {
    fillLookupStore();
    const auto cleaning =
        key("VELMORA Reusable", "Dodadir AZ", "Future Usage",
            Condition::anyOf(
                {Condition::equals("itemDescription.title", "Cleaning Cost Per Procedure"),
                 Condition::equals("itemDescription.title", "Reprocessing Cost Per Procedure")}));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(cleaning));
    state.counters["matches"] = 2;
}
BENCHMARK(PriceLookupCleaningOrReprocessing)->Unit(benchmark::kMicrosecond);

// A price reply of 10,000 rows written as a download writes it: one batch delete,
// then each row with its four title copies, saved on its own. The title copies of
// the previous round are cleared outside the timing, as the title replies would.
// A store file of its own keeps the lookup store as it is.
void ReplacePricesSavingEachRow(benchmark::State& state) {
    auto opened = PersistentContainer::open(FileLocations::applicationSupport() / "Replace.sqlite");
    auto& store = *opened.value();
    const auto rows = catalogue(10000);
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto context = store.newBackgroundContext();
            CoreDataUtility::deleteAll<Headers>(context);
            CoreDataUtility::deleteAll<MatarialText>(context);
            CoreDataUtility::deleteAll<Usage>(context);
            CoreDataUtility::deleteAll<ItemDescription>(context);
        }
        state.ResumeTiming();
        auto context = store.newBackgroundContext();
        replacePrices(context, rows);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ReplacePricesSavingEachRow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
