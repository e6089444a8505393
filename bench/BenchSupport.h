#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// Fills the store once per process with 20,000 price rows: the 264 rows of the
// catalogue's real titles and, as a large catalogue holds them, the cost items of
// other products.
void fillLargeCatalogue();

// Absolute times drift on a shared machine, so a path is measured against its floor
// in the same run: each iteration times one call of `measured` and one of `floor`,
// in alternating order, each after an untimed `prepare` when one is given. Reports
// both mean wall times (µs), "ratio", measured over floor in wall time, and
// "cpu_ratio", the same in the process's processor time (steadier on a loaded
// machine, and blind to time spent waiting for a thread to be scheduled).
void compareWithFloor(benchmark::State& state, const std::function<void()>& measured,
                      const std::function<void()>& floor,
                      const std::function<void()>& prepare = {});

// The process's resident set, in MB, as the kernel counts it.
double residentMegabytes();

// The window system a screen benchmark runs on: "offscreen" (no display, as the tests run)
// unless VELMORA_BENCH_PLATFORM names another ("xcb": an X display, as a person sees the
// app). A program built as a screen benchmark (VELMORA_SCREEN_BENCHMARK) runs its benchmarks
// offscreen and then runs itself again with VELMORA_BENCH_PLATFORM=xcb.
const char* screenPlatform();

// Sets the environment that a Qt application, made here or started from here, reads its
// window system from: QT_QPA_PLATFORM=`platform`, and DISPLAY for xcb (XvfbDisplay) or
// none for offscreen (whose plugin opens an OpenGL connection to any display named).
// False when xcb has no display.
bool useScreenPlatform(const char* platform);
