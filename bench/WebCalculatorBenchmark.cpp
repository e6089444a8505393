// Opening the web calculator, offscreen and then on an X display (screenPlatform), over the
// stand-in: from the tab coordinator's call to the page loaded under the spinner, as a
// person waits for it. The first opening starts the module and the browser engine
// ("first_open_ms", once per process); every later one ("open_ms", median) finds the engine
// running. The calculator screen stays underneath, as it does in the app. Also the
// process's resident memory once the page is first shown ("first_open_rss_mb"; the engine's
// page processes are processes of their own and not counted).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "BenchSupport.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "session/LoginUser.h"
#include "session/UserAuthorization.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

namespace {

using UiTestSupport::patienceMs;

// The time to the page in ms; nothing when it never loaded.
std::optional<double> openToPage(CalculatorScreens::Flow& flow) {
    const auto startedAt = std::chrono::steady_clock::now();
    flow.tabs->showTRXCalculator();
    auto* screen = flow.waitForTop<TRXCalculatorViewController>();
    if (!screen ||
        !QTest::qWaitFor([screen] { return !screen->spinner->isAnimating(); }, patienceMs) ||
        screen->webview->url().path() != "/vl/trx-login")
        return std::nullopt;
    const auto spent = std::chrono::steady_clock::now() - startedAt;
    flow.window.popViewController(false);
    if (!flow.waitForTop<CalculatorViewController>()) return std::nullopt;
    return std::chrono::duration<double, std::milli>(spent).count();
}

void BM_OpenWebCalculatorToItsPage(benchmark::State& state) {
    if (!useScreenPlatform(screenPlatform())) {
        state.SkipWithError("no X display");
        return;
    }
    UiTestSupport::Home home;
    // As root the engine needs its sandbox off; nothing else of the engine is set here.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    static int argc = 1;
    static char name[] = "WebCalculatorBenchmark";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the store's queues may still post to the main queue as the program ends.
    static auto* application = new QApplication(argc, argv);
    (void)application;
    const auto prepared = UiTestSupport::prepareApplication();
    LoginUser user;
    user.status = true;
    user.code = 200;
    user.data.email = "anna.berger@velmora-demo.com";
    user.data.lang = "en";
    UserAuthorization(UserDefaults::standard()).saveUser(user);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    CalculatorScreens::FlowOverStandin setup;
    if (!setup.downloaded || !setup.flow.calculator()) {
        state.SkipWithError("the calculator did not open over the stand-in");
        return;
    }
    const std::optional<double> first = openToPage(setup.flow);
    const double firstResident = residentMegabytes();
    std::vector<double> later;
    for (auto _ : state) {
        const std::optional<double> opened = openToPage(setup.flow);
        if (!first || !opened) {
            state.SkipWithError("the web calculator's page did not load");
            return;
        }
        later.push_back(*opened);
    }
    std::nth_element(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2),
                     later.end());
    state.counters["first_open_ms"] = *first;
    state.counters["open_ms"] = later[later.size() / 2];
    state.counters["first_open_rss_mb"] = firstResident;
    UiTestSupport::finishQueuedWork();
}
// One process per platform: the engine starts once in it.
BENCHMARK(BM_OpenWebCalculatorToItsPage)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
