// Opening the price form, from the call to the moment all eighteen catalogue defaults
// are written into it on the main queue, over a catalogue of 20,000 price rows; beside
// it the opening of a stored form, which looks nothing up.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/EditPriceViewModel.h"
#include "calculator/StoreDefaultPriceLookup.h"
#include "platform/RunLoop.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

std::shared_ptr<EditPriceViewModel> openForm(RunLoop& loop, CalculationTab tab) {
    const AppDependencies dependencies = AppDependencies::standard();
    auto form = EditPriceViewModel::create(tab, dependencies.defaultPriceLookup(),
                                           dependencies.selectedCountry, dependencies.defaults,
                                           dependencies.notifications, dependencies.texts);
    form->load();
    loop.runUntil([&] { return !form->isLoadingDefaults(); });
    return form;
}

void BM_OpenPriceFormToAllDefaults(benchmark::State& state) {
    fillLargeCatalogue();
    RunLoop loop;
    const auto tab = state.range(0) == 0 ? CalculationTab::current : CalculationTab::future;
    UserEditedPriceInput(UserDefaults::standard()).setEditedPrice(tab, std::nullopt);
    for (auto _ : state) {
        auto form = openForm(loop, tab);
        benchmark::DoNotOptimize(form->dataSource);
    }
}
BENCHMARK(BM_OpenPriceFormToAllDefaults)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OpenStoredPriceForm(benchmark::State& state) {
    fillLargeCatalogue();
    RunLoop loop;
    UserEditedPriceInput(UserDefaults::standard())
        .setEditedPrice(CalculationTab::current,
                        *openForm(loop, CalculationTab::current)->dataSource);
    for (auto _ : state) {
        auto form = openForm(loop, CalculationTab::current);
        benchmark::DoNotOptimize(form->dataSource);
    }
    UserEditedPriceInput(UserDefaults::standard())
        .setEditedPrice(CalculationTab::current, std::nullopt);
}
BENCHMARK(BM_OpenStoredPriceForm)->Unit(benchmark::kMicrosecond);

}  // namespace
