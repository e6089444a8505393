// The app's start-up against a bare Qt Widgets window started the same way: each
// process starts offscreen in the same home folder, reports its first painted frame
// (FirstFrameReport) and quits, pairs interleaved. The benchmark's time (ratio) runs from
// the start to the process's end; frame_ratio only to the first-frame line, which leaves
// out what the process does after that frame before it ends. The app's first frame is
// its launch picture; screen_ratio runs to its first screen painted after that: signed
// out sign-in, signed in the tab bar, whose catalogue download then finds the service
// unreachable. Also the resident memory of each, the app's with its first screen up.
// StartupTextWindow puts a window with a little text in the app's place, for what any
// first screen pays over the bare window.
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
    long residentKilobytes = 0;  // 0 when it reported no first frame
    // From its start to its first-frame line, and to its first-screen line (the first
    // frame's where there is none); what follows (the process quits, a background load
    // finishes, the process ends) counts only in the benchmark's time.
    std::chrono::steady_clock::duration toFirstFrame{};
    std::chrono::steady_clock::duration toFirstScreen{};
};

// The resident memory on the last `line` in `text`, 0 when there is none.
long residentOn(const std::string& text, const std::string& line) {
    const auto at = text.rfind(line + " rss_kb=");
    return at == std::string::npos ? 0
                                   : std::strtol(text.c_str() + at + line.size() + 8, nullptr, 10);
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
    start.residentKilobytes = residentOn(text, "first-screen");
    if (!start.residentKilobytes) {
        start.residentKilobytes = residentOn(text, "first-frame");
        start.toFirstScreen = start.toFirstFrame;
    }
    return start;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// `program` started against the bare window, signed in or out.
void startup(benchmark::State& state, const char* program, bool signedIn) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VELMORA_FIRST_FRAME_REPORT", "quit", 1);
    // Nothing answers there: the signed-in download ends at its probe.
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:9/", 1);
    UserDefaults::standard().setBool("isAuthrozied", signedIn);
    UserDefaults::standard().synchronize();
    long appMemory = 0;
    long bareMemory = 0;
    // Per start in ms; medians, as one start slowed by the machine moves a mean a lot.
    std::vector<double> appFrames;
    std::vector<double> appScreens;
    std::vector<double> bareFrames;
    const auto run = [](const char* program, long& memory, std::vector<double>& toFrame,
                        std::vector<double>* toScreen) {
        const Start start = startOnce(program);
        const auto ms = [](auto duration) {
            return std::chrono::duration<double, std::milli>(duration).count();
        };
        memory = start.residentKilobytes;
        toFrame.push_back(ms(start.toFirstFrame));
        if (toScreen) toScreen->push_back(ms(start.toFirstScreen));
    };
    compareWithFloor(
        state, [&] { run(program, appMemory, appFrames, &appScreens); },
        [&] { run(VELMORA_BARE_WINDOW_BINARY, bareMemory, bareFrames, nullptr); });
    const double bareFrame = median(bareFrames);
    state.counters["app_frame_ms"] = median(appFrames);
    state.counters["bare_frame_ms"] = bareFrame;
    state.counters["frame_ratio"] = bareFrame > 0 ? median(appFrames) / bareFrame : 0;
    state.counters["app_screen_ms"] = median(appScreens);
    state.counters["screen_ratio"] = bareFrame > 0 ? median(appScreens) / bareFrame : 0;
    state.counters["app_rss_kB"] = static_cast<double>(appMemory);
    state.counters["bare_rss_kB"] = static_cast<double>(bareMemory);
    state.counters["rss_ratio"] =
        bareMemory ? static_cast<double>(appMemory) / static_cast<double>(bareMemory) : 0;
    if (!appMemory || !bareMemory) state.SkipWithError("a program reported no first frame");
}

void StartupSignedOut(benchmark::State& state) {
    startup(state, VELMORA_APP_BINARY, false);
}
BENCHMARK(StartupSignedOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

void StartupSignedIn(benchmark::State& state) {
    startup(state, VELMORA_APP_BINARY, true);
}
BENCHMARK(StartupSignedIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

// The reference window with a title, a field and a button (TextWindow.cpp) in the app's
// place: what showing text at all costs over the bare window.
void StartupTextWindow(benchmark::State& state) {
    startup(state, VELMORA_TEXT_WINDOW_BINARY, false);
}
BENCHMARK(StartupTextWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

}  // namespace
