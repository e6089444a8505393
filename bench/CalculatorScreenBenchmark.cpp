// The calculator screen, offscreen and then on an X display (screenPlatform), over a catalogue of
// 20,000 price rows: from the press of a tab's calculate button to its five labels, the details and
// both charts updated, and then to the window painted with them; beside it, in the same run and on
// the same Qt event loop, the same scenario through StoreScenarioRunner alone. The difference is
// what the screen adds to the calculation. Every run switches the service contract, so
// that every figure on the screen changes, as it does when a user edits the inputs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "calculator/CalculatorViewModel.h"
#include "calculator/StoreScenarioRunner.h"
#include "calculator/ui/CalculatorViewController.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/QtMainQueue.h"
#include "platform/ui/Switch.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

// One application for the whole program, bound as the main queue. It is never
// destroyed: the store's queues may still post to the main queue while the program ends.
void prepareApplication() {
    static QApplication* application = [] {
        useScreenPlatform(screenPlatform());
        static int argc = 1;
        static char name[] = "CalculatorScreenBenchmark";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        Appearance::apply();
        QtMainQueue::bind();
        return created;
    }();
    (void)application;
}

// Runs the Qt event loop, sleeping while it has nothing to do, until `done`.
void runUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

CalculationTab tabOf(const benchmark::State& state) {
    return state.range(0) == 0 ? CalculationTab::current : CalculationTab::future;
}

ScenarioInputs exampleInputs(CalculationTab tab) {
    if (tab == CalculationTab::current) return {"40", "30", "10", "10", "10", 20, true};
    return {"60", "20", "", "20", "", 20, true};
}

void BM_CoreScenario(benchmark::State& state) {
    prepareApplication();
    fillLargeCatalogue();
    const auto runner = AppDependencies::standard().scenarioRunner();
    const CalculationTab tab = tabOf(state);
    ScenarioInputs inputs = exampleInputs(tab);
    for (auto _ : state) {
        inputs.serviceContract = !inputs.serviceContract;
        bool delivered = false;
        runner->calculate(tab, inputs,
                          [&delivered](ScenarioCost, ScenarioFigures) { delivered = true; });
        runUntil([&delivered] { return delivered; });
    }
}
BENCHMARK(BM_CoreScenario)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The phone-sized calculator with a worked example typed into the tab.
struct Screen {
    NavigationController window;
    CalculatorViewController* calculator = new CalculatorViewController;

    explicit Screen(CalculationTab tab) {
        UserSelectedCountry(UserDefaults::standard())
            .setCountryModel({"France", true, true, "fr", "€"});
        const AppDependencies dependencies = AppDependencies::standard();
        calculator->viewModel = CalculatorViewModel::create(
            dependencies.scenarioRunner(), dependencies.selectedCountry, dependencies.defaults,
            dependencies.notifications, dependencies.reportForm, dependencies.texts);
        window.setNavigationBarHidden(true);
        window.pushViewController(calculator, false);
        window.resize(390, 844);
        window.show();
        const ScenarioInputs inputs = exampleInputs(tab);
        if (tab == CalculationTab::current) {
            calculator->currentDigitalQNTextField->setText("40");
            calculator->currentFiberTextField->setText("30");
            calculator->currentVelmorSingleUseTextField->setText("10");
            calculator->currentCompititorReuseableTextField->setText("10");
            calculator->currentCompititorSingleUseTextField->setText("10");
            calculator->currentServiceContractSwitch->setChecked(true);
        } else {
            calculator->futureButton->click();
            calculator->futureDigitalQNTextField->setText("60");
            calculator->futureFiberTextField->setText("20");
            calculator->futureSingleUseTextField->setText("20");
            calculator->futureServiceContractSwitch->setChecked(true);
        }
        for (int cases = 0; cases < inputs.noOfCases; ++cases)
            calculator->currentAddButton->click();
        QCoreApplication::processEvents();
    }

    Switch* serviceContractSwitch(CalculationTab tab) const {
        return tab == CalculationTab::current ? calculator->currentServiceContractSwitch
                                              : calculator->futureServiceContractSwitch;
    }
    QPushButton* calculateButton(CalculationTab tab) const {
        return tab == CalculationTab::current ? calculator->currentCalculateButton
                                              : calculator->futureCalculateButton;
    }
};

// `paint`: also until the window has drawn the new figures.
void calculateOnScreen(benchmark::State& state, bool paint) {
    prepareApplication();
    fillLargeCatalogue();
    const CalculationTab tab = tabOf(state);
    Screen screen(tab);
    int shown = 0;
    QObject::connect(screen.calculator, &CalculatorViewController::resultShown,
                     [&shown](CalculationTab) { ++shown; });
    QPushButton* calculate = screen.calculateButton(tab);
    Switch* serviceContract = screen.serviceContractSwitch(tab);
    for (auto _ : state) {
        const int before = shown;
        serviceContract->click();
        calculate->click();
        runUntil([&] { return shown > before; });
        if (paint) screen.window.repaint();
    }
    if (!screen.calculator->resultLabels(tab)[0]->text().startsWith("€")) {
        state.SkipWithError("the screen showed no result");
    }
}

void BM_ScreenCalculateToLabelsAndCharts(benchmark::State& state) {
    calculateOnScreen(state, false);
}
BENCHMARK(BM_ScreenCalculateToLabelsAndCharts)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_ScreenCalculateToPaintedWindow(benchmark::State& state) {
    calculateOnScreen(state, true);
}
BENCHMARK(BM_ScreenCalculateToPaintedWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
