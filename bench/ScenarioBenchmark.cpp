// Both scenario calculations, from the call to the delivered result, over a
// catalogue of 20,000 price rows, against their floor in the same run: the same
// catalogue lookups made directly on the calling thread, so that what the
// calculation adds (queue hops, form reads, combining) shows as the ratio.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "calculation/PriceLookup.h"
#include "calculation/ScenarioCalculation.h"
#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

namespace {

using K = PriceKey;

// The catalogue keys of one scenario, as the calculation asks for them: capital,
// cleaning and reprocessing, single use, then service.
std::vector<PriceKey> scenarioKeys(const std::string& usage, bool future) {
    const char* capital = future ? K::newCapitalCost : K::currentCapitalCost;
    std::vector<PriceKey> keys = {
        K::item(K::velmora, K::digital, usage, capital),
        K::item(K::velmora, K::fibre, usage, capital),
        K::item(K::competitor, K::digital, usage, capital),
        K::cleaningAndReprocessing(K::velmora, K::digital, usage),
        K::cleaningAndReprocessing(K::velmora, K::fibre, usage),
        K::cleaningAndReprocessing(K::competitor, K::digital, usage),
        K::item(K::velmora, K::singleUse, usage, K::pricePerScope),
    };
    if (!future) keys.push_back(K::item(K::competitor, K::singleUse, usage, K::pricePerScope));
    for (const auto& more : {K::item(K::velmora, K::digital, usage, K::meanTimeToRepair),
                             K::item(K::velmora, K::fibre, usage, K::meanTimeToRepair),
                             K::exchangePrice(K::velmora, K::digital, true),
                             K::exchangePrice(K::velmora, K::fibre, true),
                             K::item(K::velmora, K::digital, usage, K::transactionalCost),
                             K::item(K::velmora, K::fibre, usage, K::transactionalCost)}) {
        keys.push_back(more);
    }
    return keys;
}

void BM_BothScenarios(benchmark::State& state) {
    fillLargeCatalogue();
    RunLoop loop;
    auto caller = std::make_shared<int>(0);
    const ScenarioInputs current{"40", "30", "10", "10", "10", 20, true};
    const ScenarioInputs future{"60", "20", "", "20", "", 20, true};
    const ScenarioCalculation calculation(AppDependencies::standardStore(),
                                          UserDefaults::standard(), "");
    auto keys = scenarioKeys(K::currentUsage, false);
    for (const auto& key : scenarioKeys(K::futureUsage, true))
        keys.push_back(key);
    const PriceLookup lookup(AppDependencies::standardStore(), UserDefaults::standard(), "");
    compareWithFloor(
        state,
        [&] {
            int delivered = 0;
            calculation.calculateCurrentScenario(current, caller,
                                                 [&](ScenarioCost) { ++delivered; });
            calculation.calculateFutureScenario(future, caller, [&](ScenarioCost) { ++delivered; });
            loop.runUntil([&] { return delivered == 2; });
        },
        [&] {
            double sum = 0;
            for (const auto& key : keys)
                lookup.lookupPrice(key, [&](double v) { sum += v; });
            benchmark::DoNotOptimize(sum);
        });
    state.counters["lookups"] = static_cast<double>(keys.size());
}
// A hand-off between threads costs this shared machine anywhere from a few to a hundred
// microseconds, so single runs spread widely (0.9-1.4 seen); the median of eight is the figure.
BENCHMARK(BM_BothScenarios)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);

}  // namespace
