#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "calculation/PriceKey.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "shell/AppDependencies.h"

extern char** environ;

void fillLargeCatalogue() {
    using K = PriceKey;
    static bool filled = false;
    if (filled) return;
    filled = true;
    const char* headers[] = {K::velmora, K::competitor};
    const char* materials[] = {K::digital, K::fibre, K::singleUse};
    const char* usages[] = {K::currentUsage, K::futureUsage};
    const char* items[] = {
        K::transactionalCost,  K::exchangeWithContract, K::exchangeWithoutContract,
        K::cleaningCost,       K::reprocessingCost,     K::newCapitalCost,
        K::currentCapitalCost, K::annualServiceCost,    K::pricePerScope,
        K::redBagDisposalCost, K::meanTimeToRepair};
    auto& db = AppDependencies::standardStore();
    db.updateQueue().addOperation([&] {
        db.update(
            [&](Context& context) {
                for (int i = 0; i < 20000; ++i) {
                    const bool real = i < 264;
                    PriceData price;
                    price.latestPrice = std::to_string(10 + i % 90);
                    price.header.emplace().title = headers[i % 2];
                    price.matarial.emplace().title = materials[(i / 2) % 3];
                    price.usage.emplace().title = usages[(i / 6) % 2];
                    price.itemDescription.emplace().title =
                        real ? items[(i / 12) % 11] : "Accessory " + std::to_string(i);
                    context.insert(price);
                }
            },
            [](bool) {});
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
}

namespace {

// The process's processor time, all its threads: on a machine shared with other work
// it drifts far less than the wall clock, and it counts the work a path hands to the
// store's queues too, without the time those threads wait to be scheduled.
std::chrono::nanoseconds processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct Spent {
    std::chrono::steady_clock::duration wall{};
    std::chrono::nanoseconds processor{};
};

}  // namespace

void compareWithFloor(benchmark::State& state, const std::function<void()>& measured,
                      const std::function<void()>& floor, const std::function<void()>& prepare) {
    Spent measuredTime;
    Spent floorTime;
    auto timed = [&](const std::function<void()>& path, Spent& total) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        const auto wallStart = std::chrono::steady_clock::now();
        const auto processorStart = processTime();
        path();
        total.processor += processTime() - processorStart;
        total.wall += std::chrono::steady_clock::now() - wallStart;
    };
    bool measuredFirst = true;
    for (auto _ : state) {
        if (measuredFirst) {
            timed(measured, measuredTime);
            timed(floor, floorTime);
        } else {
            timed(floor, floorTime);
            timed(measured, measuredTime);
        }
        measuredFirst = !measuredFirst;
    }
    const auto microseconds = [&](auto total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["measured_us"] = microseconds(measuredTime.wall);
    state.counters["floor_us"] = microseconds(floorTime.wall);
    state.counters["ratio"] = microseconds(measuredTime.wall) / microseconds(floorTime.wall);
    state.counters["cpu_ratio"] =
        microseconds(measuredTime.processor) / microseconds(floorTime.processor);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

const char* screenPlatform() {
    const char* platform = std::getenv("VELMORA_BENCH_PLATFORM");
    return platform && *platform ? platform : "offscreen";
}

bool useScreenPlatform(const char* platform) {
    setenv("QT_QPA_PLATFORM", platform, 1);
    if (std::string(platform) != "xcb") {
        unsetenv("DISPLAY");
        return true;
    }
    const std::string& display = XvfbDisplay::name();
    if (display.empty()) return false;
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

namespace {

#ifdef VELMORA_SCREEN_BENCHMARK
constexpr bool screenBenchmark = true;
#else
constexpr bool screenBenchmark = false;
#endif

// This program again, with the same arguments, on `platform`; its output follows this one's.
void runAgainOn(const char* platform, char** argv) {
    setenv("VELMORA_BENCH_PLATFORM", platform, 1);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) == 0)
        waitpid(pid, nullptr, 0);
}

}  // namespace

// Benchmarks run in a fresh home folder, removed afterwards, like the tests.
int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc + 1);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    setenv("VELMORA_HOME", pattern.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("platform", screenPlatform());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    if (screenBenchmark && !std::getenv("VELMORA_BENCH_PLATFORM"))
        runAgainOn("xcb", arguments.data());
    return 0;
}
