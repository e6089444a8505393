// Both scenario calculations, from the call to the delivered result, over a
// catalogue of 20,000 price rows; beside them the same fourteen catalogue lookups
// made directly, so the cost of the queue hops shows as the difference.
#include <benchmark/benchmark.h>

#include "calculation/PriceLookup.h"
#include "calculation/ScenarioCalculation.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "platform/RunLoop.h"

namespace {

using K = PriceKey;

void fillCatalogue() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    const char* headers[] = {K::velmora, K::competitor};
    const char* materials[] = {K::digital, K::fibre, K::singleUse};
    const char* usages[] = {K::currentUsage, K::futureUsage};
    const char* items[] = {
        K::transactionalCost,  K::exchangeWithContract, K::exchangeWithoutContract,
        K::cleaningCost,       K::reprocessingCost,     K::newCapitalCost,
        K::currentCapitalCost, K::annualServiceCost,    K::pricePerScope,
        K::redBagDisposalCost, K::meanTimeToRepair};
    auto& db = SharedDB::shared();
    db.updateQueue().addOperation([&] {
        db.update(
            [&](Context& context) {
                // The 264 rows of real titles are the catalogue's prices; the rest
                // are the cost items of other products, as a large catalogue would
                // hold them.
                for (int i = 0; i < 20000; ++i) {
                    const bool real = i < 264;
                    PriceData price;
                    price.latestPrice = std::to_string(10 + i % 90);
                    price.header.emplace().title = headers[i % 2];
                    price.matarial.emplace().title = materials[(i / 2) % 3];
                    price.usage.emplace().title = usages[(i / 6) % 2];
                    price.itemDescription.emplace().title =
                        real ? items[(i / 12) % 11] : "Accessory " + std::to_string(i);
                    context.insert(price);
                }
            },
            [](bool) {});
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
}

void BM_BothScenarios(benchmark::State& state) {
    fillCatalogue();
    RunLoop loop;
    auto caller = std::make_shared<int>(0);
    const ScenarioInputs current{"40", "30", "10", "10", "10", 20, true};
    const ScenarioInputs future{"60", "20", "", "20", "", 20, true};
    const ScenarioCalculation calculation(SharedDB::shared(), UserDefaults::standard(), "");
    for (auto _ : state) {
        int delivered = 0;
        calculation.calculateCurrentScenario(current, caller, [&](ScenarioCost) { ++delivered; });
        calculation.calculateFutureScenario(future, caller, [&](ScenarioCost) { ++delivered; });
        loop.runUntil([&] { return delivered == 2; });
    }
}
BENCHMARK(BM_BothScenarios)->Unit(benchmark::kMicrosecond);

// The catalogue work of one current scenario without the queues: fourteen keys.
void BM_CurrentScenarioLookupsOnly(benchmark::State& state) {
    fillCatalogue();
    const std::string cur = K::currentUsage;
    const std::vector<PriceKey> keys = {
        K::item(K::velmora, K::digital, cur, K::currentCapitalCost),
        K::item(K::velmora, K::fibre, cur, K::currentCapitalCost),
        K::item(K::competitor, K::digital, cur, K::currentCapitalCost),
        K::cleaningAndReprocessing(K::velmora, K::digital, cur),
        K::cleaningAndReprocessing(K::velmora, K::fibre, cur),
        K::cleaningAndReprocessing(K::competitor, K::digital, cur),
        K::item(K::velmora, K::singleUse, cur, K::pricePerScope),
        K::item(K::competitor, K::singleUse, cur, K::pricePerScope),
        K::item(K::velmora, K::digital, cur, K::meanTimeToRepair),
        K::item(K::velmora, K::fibre, cur, K::meanTimeToRepair),
        K::exchangePrice(K::velmora, K::digital, true),
        K::exchangePrice(K::velmora, K::fibre, true),
        K::item(K::velmora, K::digital, cur, K::transactionalCost),
        K::item(K::velmora, K::fibre, cur, K::transactionalCost),
    };
    const PriceLookup lookup(SharedDB::shared(), UserDefaults::standard(), "");
    for (auto _ : state) {
        double sum = 0;
        for (const auto& key : keys)
            lookup.lookupPrice(key, [&](double v) { sum += v; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CurrentScenarioLookupsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
