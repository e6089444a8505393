// Opening the web calculator on an X display (xcb, XvfbDisplay), over the stand-in, as a person
// waits for it: from the press (the tab coordinator's call) to the page drawn on the display,
// read back from the root window (the page's report link, in its colour, inside the screen's
// page area), against a floor measured in the same run: velmora-web-calculator-floor, started
// at its press, the least program that shows the same page (Qt's shared OpenGL context and a
// QWebEngineView, in software as the page process draws), from its start to the page drawn.
// Each opening starts the page process, so the app's first ("first_open_ms", against the
// floor's next start "floor_first_ms") differs from later ones ("open_ms", "floor_ms", medians)
// by what the app makes on first use and what the system has cached since. The app leaves the web
// calculator after each opening and waits for its page process to end; "rss_left_mb" is the app's
// resident memory after the last leaving less what it was before the first opening.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "BenchSupport.h"
#include "ScreenPixels.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "session/LoginUser.h"
#include "session/UserAuthorization.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"
#include "webcalculator/ui/WebCalculatorProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using UiTestSupport::patienceMs;

const QColor reportGreen("#1b7f4c");
// Where the floor shows the page: beside the app's window, as large as its page area.
const QRect floorArea(420, 55, 390, 789);

bool drawnIn(const QRect& area) {
    return !ScreenPixels::regionOf(ScreenPixels::grab(area), reportGreen, 400).isEmpty();
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// The press to the page drawn, in ms; then back to the calculator, once the page process has
// ended. Nothing when the page was not drawn.
std::optional<double> openToPage(CalculatorScreens::Flow& flow) {
    const auto pressed = Clock::now();
    flow.tabs->showTRXCalculator();
    auto* screen = flow.waitForTop<TRXCalculatorViewController>();
    if (!screen) return std::nullopt;
    const QRect area(screen->pageArea->mapToGlobal(QPoint(0, 0)), screen->pageArea->size());
    if (!QTest::qWaitFor([&area] { return drawnIn(area); }, patienceMs)) return std::nullopt;
    const double spent = millisecondsSince(pressed);
    auto* process = qobject_cast<WebCalculatorProcess*>(screen->pageLink.get());
    const pid_t page = process ? pid_t(process->processId()) : 0;
    flow.window.popViewController(false);
    if (!flow.waitForTop<CalculatorViewController>()) return std::nullopt;
    if (!QTest::qWaitFor([page] { return page > 0 && ::kill(page, 0) != 0; }, patienceMs))
        return std::nullopt;
    return spent;
}

// The floor's start to the page drawn, in ms; then the floor is ended.
std::optional<double> floorToPage(const QString& address) {
    QProcess floor;
    const auto started = Clock::now();
    floor.start(VELMORA_WEB_CALCULATOR_FLOOR,
                {address, QString::number(floorArea.x()), QString::number(floorArea.y()),
                 QString::number(floorArea.width()), QString::number(floorArea.height())});
    const bool drawn = QTest::qWaitFor([] { return drawnIn(floorArea); }, patienceMs);
    const double spent = millisecondsSince(started);
    floor.terminate();
    if (!floor.waitForFinished(patienceMs)) floor.kill();
    // Gone from the display, so that the next floor's page is its own.
    const bool gone = QTest::qWaitFor([] { return !drawnIn(floorArea); }, patienceMs);
    return drawn && gone ? std::optional(spent) : std::nullopt;
}

void BM_OpenWebCalculatorToItsPage(benchmark::State& state) {
    if (!useScreenPlatform("xcb")) {
        state.SkipWithError("no X display");
        return;
    }
    UiTestSupport::Home home;
    // As root the engine needs its sandbox off; the floor draws in software, as the page
    // process does.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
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
    const QString address = QString::fromStdString(
        TRXCalculatorViewModel(UserDefaults::standard(), HttpTransport::shared())
            .urlString.value_or(""));

    // The first Qt WebEngine program on a fresh display in a fresh home makes what a person's
    // session keeps (the font cache of XDG_CACHE_HOME, the display's first glyphs): whichever
    // came first would pay for it. A floor start pays, reported apart ("floor_cold_ms").
    const std::optional<double> floorCold = floorToPage(address);
    const double residentBefore = residentMegabytes();
    const std::optional<double> first = openToPage(setup.flow);
    const std::optional<double> floorFirst = floorToPage(address);
    if (!floorCold || !first || !floorFirst) {
        state.SkipWithError("the web calculator's page was not drawn");
        return;
    }
    std::vector<double> later;
    std::vector<double> floors;
    bool floorFirstNow = true;
    for (auto _ : state) {
        // In turns, so that neither always finds the other's files cached.
        floorFirstNow = !floorFirstNow;
        std::optional<double> floor = floorFirstNow ? floorToPage(address) : std::nullopt;
        const std::optional<double> opened = openToPage(setup.flow);
        if (!floorFirstNow) floor = floorToPage(address);
        if (!opened || !floor) {
            state.SkipWithError("the web calculator's page was not drawn");
            return;
        }
        later.push_back(*opened);
        floors.push_back(*floor);
    }
    state.counters["floor_cold_ms"] = *floorCold;
    state.counters["first_open_ms"] = *first;
    state.counters["floor_first_ms"] = *floorFirst;
    state.counters["first_vs_floor"] = *first / *floorFirst;
    state.counters["open_ms"] = median(later);
    state.counters["floor_ms"] = median(floors);
    state.counters["later_vs_floor"] = median(later) / median(floors);
    state.counters["rss_before_mb"] = residentBefore;
    state.counters["rss_left_mb"] = residentMegabytes() - residentBefore;
    UiTestSupport::finishQueuedWork();
}
// One process: the stand-in and the calculator are set up once.
BENCHMARK(BM_OpenWebCalculatorToItsPage)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
