// Break-even volume plus the sensitivity table, as the calculator works them out after
// a calculation: once with the figures gathered from a catalogue of 20,000 price rows
// (both scenario runs included), once with the figures in hand; then the break-even price
// and repair interval with the tornado, figures in hand. Each run's label says
// whether its mean stays under the 5 ms the screen can spend on it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "BenchSupport.h"
#include "WorkedExampleFigures.h"
#include "calculation/BreakEven.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/Sensitivity.h"
#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

namespace {

constexpr auto budget = std::chrono::milliseconds(5);

using WorkedExamples::currentInputs;
using WorkedExamples::futureInputs;

// Times each iteration itself and labels the run with its mean against the budget.
class MeanAgainstBudget final {
public:
    void add(std::chrono::steady_clock::duration elapsed) {
        total += elapsed;
        ++count;
    }
    void label(benchmark::State& state) const {
        if (count == 0) return;
        const double mean = std::chrono::duration<double, std::milli>(total).count() / count;
        char text[96];
        std::snprintf(text, sizeof text, "mean %.3f ms: %s 5 ms", mean,
                      total / count < budget ? "under" : "NOT under");
        state.SetLabel(text);
    }

private:
    std::chrono::steady_clock::duration total{};
    long count = 0;
};

double solve(const ScenarioFigures& currentFigures, const ScenarioFigures& futureFigures) {
    const auto breakEven = BreakEven::casesPerMonth(currentFigures, futureFigures);
    const auto rows = Sensitivity::table(currentFigures, futureFigures, 20);
    return breakEven.value_or(0) + rows.back().savingPerProcedure;
}

void BM_BreakEvenAndSensitivityFromTheCatalogue(benchmark::State& state) {
    fillLargeCatalogue();
    RunLoop loop;
    auto caller = std::make_shared<int>(0);
    const ScenarioCalculation calculation(AppDependencies::standardStore(),
                                          UserDefaults::standard(), "");
    MeanAgainstBudget mean;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<ScenarioFigures> currentFigures;
        std::optional<ScenarioFigures> futureFigures;
        calculation.calculateWithFigures(
            CalculationTab::current, currentInputs, caller,
            [&](ScenarioCost, ScenarioFigures figures) { currentFigures = std::move(figures); });
        calculation.calculateWithFigures(
            CalculationTab::future, futureInputs, caller,
            [&](ScenarioCost, ScenarioFigures figures) { futureFigures = std::move(figures); });
        loop.runUntil([&] { return currentFigures && futureFigures; });
        benchmark::DoNotOptimize(solve(*currentFigures, *futureFigures));
        mean.add(std::chrono::steady_clock::now() - start);
    }
    mean.label(state);
}
BENCHMARK(BM_BreakEvenAndSensitivityFromTheCatalogue)->Unit(benchmark::kMicrosecond);

// The current example's figures in both scenarios, the future one with `futureCapital`.
ScenarioFigures futureInHand(double futureCapital) {
    ScenarioFigures figures = WorkedExamples::currentFigures();
    figures.tab = CalculationTab::future;
    figures.inputs = futureInputs;
    figures.capital = futureCapital;
    return figures;
}

void BM_BreakEvenAndSensitivityFiguresInHand(benchmark::State& state) {
    const ScenarioFigures currentFigures = WorkedExamples::currentFigures();
    // Dearer capital, so the search finds a crossing and halves down to it.
    const ScenarioFigures futureFigures = futureInHand(150000);
    MeanAgainstBudget mean;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solve(currentFigures, futureFigures));
        mean.add(std::chrono::steady_clock::now() - start);
    }
    mean.label(state);
}
BENCHMARK(BM_BreakEvenAndSensitivityFiguresInHand)->Unit(benchmark::kMicrosecond);

// What the screen adds after a calculation on the worked example: the break-even price
// and repair interval, and the tornado over every figure (each listed as a run lists it).
void BM_BreakEvenTermsAndTornadoFiguresInHand(benchmark::State& state) {
    const auto listed = [](ScenarioFigures figures) {
        for (const auto which : figures.lookedUp())
            figures.prices.push_back({ScenarioFigures::name(which), figures.figure(which)});
        return figures;
    };
    const ScenarioFigures currentFigures = listed(WorkedExamples::currentFigures());
    const ScenarioFigures futureFigures = listed(futureInHand(30000));
    MeanAgainstBudget mean;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(BreakEven::singleUsePrice(currentFigures, futureFigures, 20));
        benchmark::DoNotOptimize(BreakEven::proceduresPerRepair(currentFigures, futureFigures, 20));
        benchmark::DoNotOptimize(Sensitivity::tornado(currentFigures, futureFigures, 20));
        mean.add(std::chrono::steady_clock::now() - start);
    }
    mean.label(state);
}
BENCHMARK(BM_BreakEvenTermsAndTornadoFiguresInHand)->Unit(benchmark::kMicrosecond);

}  // namespace
