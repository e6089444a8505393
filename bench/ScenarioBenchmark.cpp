// Both scenario calculations, from the call to the delivered result, over a
// catalogue of 20,000 price rows; beside them the same fourteen catalogue lookups
// made directly, so the cost of the queue hops shows as the difference.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "calculation/PriceLookup.h"
#include "calculation/ScenarioCalculation.h"
#include "platform/RunLoop.h"

namespace {

using K = PriceKey;

void BM_BothScenarios(benchmark::State& state) {
    fillLargeCatalogue();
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
    fillLargeCatalogue();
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
