// One application process in long use, offscreen and then on an X display (screenPlatform),
// over the stand-in: 1,000 calculations, 200 report saves through the share button's dialog,
// 50 uploads of the unsent reports and 20 openings of the web calculator, in ten equal rounds. The
// process's resident memory is read after each round ("rss_round_NN", MB); the first round holds
// what is made once (fonts, the catalogue, caches), so "growth_after_first_mb", the last round's
// figure less the first's, is what every further use leaves behind. The web calculator's page
// runs in a process of its own, which ends with each opening, and is not counted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "reports/ReportHistory.h"
#include "session/LoginUser.h"
#include "session/UserAuthorization.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

namespace {

constexpr int rounds = 10;
constexpr int calculationsPerRound = 100;
constexpr int savesPerRound = 20;
constexpr int syncsPerRound = 5;
constexpr int openingsPerRound = 2;

using UiTestSupport::patienceMs;
using UiTestSupport::tap;

void signIn() {
    LoginUser user;
    user.status = true;
    user.code = 200;
    user.data.name = "Anna Berger";
    user.data.email = "anna.berger@velmora-demo.com";
    user.data.lang = "en";
    UserAuthorization(UserDefaults::standard()).saveUser(user);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
}

// The service contract switched, so every figure changes, and the tab calculated again.
bool calculate(CalculatorViewController& calculator) {
    QSignalSpy shown(&calculator, &CalculatorViewController::resultShown);
    tap(*calculator.futureServiceContractSwitch);
    tap(*calculator.futureCalculateButton);
    return CalculatorScreens::waitForSignals(shown, 1);
}

bool saveReport(CalculatorScreens::Flow& flow, int number) {
    CalculatorViewController* calculator = flow.calculator();
    tap(*calculator->shareButton);
    AlertController* alert = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                alert = flow.window.findChild<AlertController*>();
                return alert && alert->isVisible();
            },
            patienceMs))
        return false;
    CalculatorScreens::type(*alert->textFields()[0], "Dr. Long " + QString::number(number));
    CalculatorScreens::type(*alert->textFields()[1], "Ward budget");
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    tap(*alert->button("Save"));
    return saved.count() == 1 || saved.wait(patienceMs);
}

bool sync(ReportHistory& history) {
    bool finished = false;
    history.syncUnsentReports([&finished](ReportHistory::SyncSummary) { finished = true; });
    return QTest::qWaitFor([&finished] { return finished; }, patienceMs);
}

// The web calculator opened over the calculator, its page loaded, then closed again.
bool openWebCalculator(CalculatorScreens::Flow& flow) {
    flow.tabs->showTRXCalculator();
    auto* screen = flow.waitForTop<TRXCalculatorViewController>();
    if (!screen) return false;
    if (!QTest::qWaitFor([screen] { return !screen->spinner->isAnimating(); }, patienceMs))
        return false;
    const bool loaded = screen->lastLoad().value_or(false);
    flow.window.popViewController(false);
    return flow.waitForTop<CalculatorViewController>() != nullptr && loaded;
}

void BM_LongUse(benchmark::State& state) {
    if (!useScreenPlatform(screenPlatform())) {
        state.SkipWithError("no X display");
        return;
    }
    UiTestSupport::Home home;
    // As the web calculator's tests run the engine: as root it needs its sandbox off.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    static int argc = 1;
    static char name[] = "LongUseBenchmark";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the store's queues may still post to the main queue as the program ends.
    static auto* application = new QApplication(argc, argv);
    (void)application;
    const auto prepared = UiTestSupport::prepareApplication();
    signIn();
    CalculatorScreens::FlowOverStandin setup;
    CalculatorScreens::Flow& flow = setup.flow;
    CalculatorViewController* calculator = flow.calculator();
    if (!setup.downloaded || !calculator ||
        !CalculatorScreens::calculateBothExamples(*calculator)) {
        state.SkipWithError("the calculator did not calculate over the stand-in");
        return;
    }
    const AppDependencies dependencies = AppDependencies::standard();
    const auto history = ReportHistory::create(dependencies.service, dependencies.store,
                                               dependencies.defaults, dependencies.texts, {});

    std::vector<double> resident;
    int saves = 0;
    for (auto _ : state) {
        for (int round = 1; round <= rounds; ++round) {
            bool done = true;
            for (int i = 0; done && i < calculationsPerRound; ++i)
                done = calculate(*calculator);
            for (int i = 0; done && i < savesPerRound; ++i)
                done = saveReport(flow, ++saves);
            for (int i = 0; done && i < syncsPerRound; ++i)
                done = sync(*history);
            for (int i = 0; done && i < openingsPerRound; ++i)
                done = openWebCalculator(flow);
            if (!done) {
                const std::string failed = "round " + std::to_string(round) + " did not finish";
                state.SkipWithError(failed.c_str());
                return;
            }
            QCoreApplication::processEvents();
            resident.push_back(residentMegabytes());
            std::printf("round %2d: resident %.1f MB\n", round, resident.back());
            std::fflush(stdout);
        }
    }
    for (std::size_t i = 0; i < resident.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        state.counters["rss_round_" +
                       std::string(2 - std::min<std::size_t>(2, number.size()), '0') + number] =
            resident[i];
    }
    state.counters["growth_after_first_mb"] = resident.back() - resident.front();
    UiTestSupport::finishQueuedWork();
}
// One long run is the measurement: a second would start from the first one's memory.
BENCHMARK(BM_LongUse)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
