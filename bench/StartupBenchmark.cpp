// The app's start-up as a person waits for it, against two reference windows started the
// same way: a bare Qt Widgets window (BareWindow.cpp) and a window with a little text
// (TextWindow.cpp), what any first screen pays. Each process starts in the same home
// folder, reports its first painted frame (FirstFrameReport) and quits; the three are
// interleaved, their order turning each iteration. Each runs offscreen (as the tests do) and
// on an X display with xcb (XvfbDisplay), where Qt's OpenGL and the window system's costs
// show. Per program, medians: the time from its start to its first-frame line
// ("*_frame_ms"), for the app also to its first screen painted after that frame
// ("app_screen_ms": signed out sign-in, signed in the tab bar, whose catalogue download
// then finds the service unreachable), and its peak resident memory by then
// ("*_peak_kB"); the app's figures as ratios to the bare window ("*_vs_bare") and to the
// text window ("*_vs_text") of the same run. The benchmark's own time covers all three
// processes to their ends.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/UserDefaults.h"

extern char** environ;

namespace {

struct Start {
    // At the last line reported; 0 when it reported no first frame.
    long residentKilobytes = 0;
    long peakKilobytes = 0;
    // From its start to its first-frame line, and to its first-screen line (the first
    // frame's where there is none); what follows (the process quits, a background load
    // finishes, the process ends) counts only in the benchmark's time.
    std::chrono::steady_clock::duration toFirstFrame{};
    std::chrono::steady_clock::duration toFirstScreen{};
};

// The figure `field` ("rss_kb=", "peak_kb=") on the last `line` in `text`, 0 when there is
// none.
long figureOn(const std::string& text, const std::string& line, const std::string& field) {
    const auto at = text.rfind(line + " ");
    if (at == std::string::npos) return 0;
    const auto end = text.find('\n', at);
    const auto figure = text.substr(at, end == std::string::npos ? end : end - at).find(field);
    return figure == std::string::npos
               ? 0
               : std::strtol(text.c_str() + at + figure + field.size(), nullptr, 10);
}

// Runs `program` until it reports its first frame and ends.
Start startOnce(const char* program) {
    int out[2];
    if (pipe(out) != 0) return {};
    const auto startedAt = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    Start start;
    const auto mark = [&](auto& at, const char* line) {
        if (at == std::chrono::steady_clock::duration{} && text.find(line) != std::string::npos)
            at = std::chrono::steady_clock::now() - startedAt;
    };
    for (ssize_t n; started && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        mark(start.toFirstFrame, "first-frame rss_kb=");
        mark(start.toFirstScreen, "first-screen rss_kb=");
    }
    close(out[0]);
    if (started) waitpid(pid, nullptr, 0);
    const char* last = "first-screen";
    if (!figureOn(text, last, "rss_kb=")) {
        last = "first-frame";
        start.toFirstScreen = start.toFirstFrame;
    }
    start.residentKilobytes = figureOn(text, last, "rss_kb=");
    start.peakKilobytes = figureOn(text, last, "peak_kb=");
    return start;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One program's starts in a run, per start; medians, as one start slowed by the machine
// moves a mean a lot.
struct Starts {
    explicit Starts(const char* program) : program(program) {}

    const char* program;
    std::vector<double> frameMs;
    std::vector<double> screenMs;
    std::vector<double> peakKilobytes;
    std::vector<double> residentKilobytes;
    bool reportedEach = true;

    void run() {
        const Start start = startOnce(program);
        const auto ms = [](auto duration) {
            return std::chrono::duration<double, std::milli>(duration).count();
        };
        reportedEach = reportedEach && start.residentKilobytes > 0;
        frameMs.push_back(ms(start.toFirstFrame));
        screenMs.push_back(ms(start.toFirstScreen));
        peakKilobytes.push_back(static_cast<double>(start.peakKilobytes));
        residentKilobytes.push_back(static_cast<double>(start.residentKilobytes));
    }
};

// The app started signed in or out on `platform`, against both reference windows.
void startup(benchmark::State& state, bool signedIn, const char* platform) {
    if (!useScreenPlatform(platform)) {
        state.SkipWithError("no X display");
        return;
    }
    setenv("VELMORA_FIRST_FRAME_REPORT", "quit", 1);
    // Nothing answers there: the signed-in download ends at its probe.
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:9/", 1);
    UserDefaults::standard().setBool("isAuthrozied", signedIn);
    UserDefaults::standard().synchronize();
    Starts app(VELMORA_APP_BINARY);
    Starts bare(VELMORA_BARE_WINDOW_BINARY);
    Starts text(VELMORA_TEXT_WINDOW_BINARY);
    Starts* order[] = {&app, &bare, &text};
    for (auto _ : state) {
        for (Starts* starts : order)
            starts->run();
        std::rotate(std::begin(order), std::begin(order) + 1, std::end(order));
    }
    const auto ratio = [](double measured, double floor) {
        return floor > 0 ? measured / floor : 0;
    };
    const double appFrame = median(app.frameMs);
    const double appScreen = median(app.screenMs);
    const double appPeak = median(app.peakKilobytes);
    const double bareFrame = median(bare.frameMs);
    const double textFrame = median(text.frameMs);
    const double barePeak = median(bare.peakKilobytes);
    const double textPeak = median(text.peakKilobytes);
    state.counters["app_frame_ms"] = appFrame;
    state.counters["app_screen_ms"] = appScreen;
    state.counters["bare_frame_ms"] = bareFrame;
    state.counters["text_frame_ms"] = textFrame;
    state.counters["frame_vs_bare"] = ratio(appFrame, bareFrame);
    state.counters["frame_vs_text"] = ratio(appFrame, textFrame);
    state.counters["screen_vs_bare"] = ratio(appScreen, bareFrame);
    state.counters["screen_vs_text"] = ratio(appScreen, textFrame);
    state.counters["app_peak_kB"] = appPeak;
    state.counters["bare_peak_kB"] = barePeak;
    state.counters["text_peak_kB"] = textPeak;
    state.counters["peak_vs_bare"] = ratio(appPeak, barePeak);
    state.counters["peak_vs_text"] = ratio(appPeak, textPeak);
    state.counters["app_rss_kB"] = median(app.residentKilobytes);
    if (!app.reportedEach || !bare.reportedEach || !text.reportedEach)
        state.SkipWithError("a program reported no first frame");
}

void StartupSignedOut(benchmark::State& state, const char* platform) {
    startup(state, false, platform);
}
BENCHMARK_CAPTURE(StartupSignedOut, offscreen, "offscreen")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);
BENCHMARK_CAPTURE(StartupSignedOut, xcb, "xcb")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);

void StartupSignedIn(benchmark::State& state, const char* platform) {
    startup(state, true, platform);
}
BENCHMARK_CAPTURE(StartupSignedIn, offscreen, "offscreen")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);
BENCHMARK_CAPTURE(StartupSignedIn, xcb, "xcb")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);

}  // namespace
