#pragma once

#include <cstdint>
#include <vector>

#include "calculation/ScenarioFigures.h"

// How the future mix's saving per procedure moves when one assumption moves and the
// rest stay: the repair interval (MTR) of every maker's reusable scope in both
// scenarios, or the cases per month of both. The saving is the current cost per
// procedure minus the future one, each truncated to whole units as the screen shows
// them, so the unchanged row equals the saving shown. No I/O; any thread.
class Sensitivity final {
public:
    enum class Factor { mtr, casesPerMonth };

    struct Row {
        Factor factor = Factor::mtr;
        double change = 0;  // -0.5 for -50 %
        double savingPerProcedure = 0;

        bool operator==(const Row&) const = default;
    };

    // -50 %, -25 %, +25 %, +50 %.
    static constexpr double changes[] = {-0.5, -0.25, 0.25, 0.5};

    // The saving with nothing moved.
    static double saving(const ScenarioFigures& current, const ScenarioFigures& future,
                         double casesPerMonth);
    // MTR rows first, then case rows, each in the order of `changes`.
    static std::vector<Row> table(const ScenarioFigures& current, const ScenarioFigures& future,
                                  double casesPerMonth);
};
