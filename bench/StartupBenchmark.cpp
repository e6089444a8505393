// The app's start-up against a bare Qt Widgets window started the same way: each
// process starts offscreen in the same home folder, and the time runs from its start
// to the first expose of its window (FirstFrameReport), pairs interleaved. Signed out
// the app shows sign-in; signed in, the tab bar, whose catalogue download then finds
// the service unreachable. Also the resident memory of each at its first frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/UserDefaults.h"

extern char** environ;

namespace {

// Runs `program` until it reports its first frame and ends; gives the resident
// memory it reported, 0 when it reported none.
long startOnce(const char* program) {
    int out[2];
    if (pipe(out) != 0) return 0;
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
    for (ssize_t n; started && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (started) waitpid(pid, nullptr, 0);
    const auto at = text.find("first-frame rss_kb=");
    return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + 19, nullptr, 10);
}

void startup(benchmark::State& state, bool signedIn) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VELMORA_FIRST_FRAME_REPORT", "quit", 1);
    // Nothing answers there: the signed-in download ends at its probe.
    setenv("VELMORA_PROBE_URL", "http://127.0.0.1:9/", 1);
    UserDefaults::standard().setBool("isAuthrozied", signedIn);
    UserDefaults::standard().synchronize();
    long appMemory = 0;
    long bareMemory = 0;
    compareWithFloor(
        state, [&] { appMemory = startOnce(VELMORA_APP_BINARY); },
        [&] { bareMemory = startOnce(VELMORA_BARE_WINDOW_BINARY); });
    state.counters["app_rss_kB"] = static_cast<double>(appMemory);
    state.counters["bare_rss_kB"] = static_cast<double>(bareMemory);
    state.counters["rss_ratio"] =
        bareMemory ? static_cast<double>(appMemory) / static_cast<double>(bareMemory) : 0;
    if (!appMemory || !bareMemory) state.SkipWithError("a program reported no first frame");
}

void StartupSignedOut(benchmark::State& state) {
    startup(state, false);
}
BENCHMARK(StartupSignedOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void StartupSignedIn(benchmark::State& state) {
    startup(state, true);
}
BENCHMARK(StartupSignedIn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
