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
// both means (µs) and "ratio", measured over floor.
void compareWithFloor(benchmark::State& state, const std::function<void()>& measured,
                      const std::function<void()>& floor,
                      const std::function<void()>& prepare = {});
