#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

    // One input of the tornado, moved alone by -25 % and +25 %: a figure the runs looked
    // up, or the cases per month (no figure). A price both runs read from the same
    // catalogue item (the repair exchange prices) is one input and moves in both.
    struct Bar {
        std::optional<ScenarioFigures::Figure> figure;
        bool inCurrent = false;
        bool inFuture = false;
        // The price's title as the run listed it; empty for the cases per month.
        std::string title;
        // The saving per procedure with the input at -25 % and at +25 %.
        double lower = 0;
        double higher = 0;

        double spread() const;
        bool operator==(const Bar&) const = default;
    };

    static constexpr double tornadoChange = 0.25;

    // -50 %, -25 %, +25 %, +50 %.
    static constexpr double changes[] = {-0.5, -0.25, 0.25, 0.5};

    // The saving with nothing moved.
    static double saving(const ScenarioFigures& current, const ScenarioFigures& future,
                         double casesPerMonth);
    // MTR rows first, then case rows, each in the order of `changes`.
    static std::vector<Row> table(const ScenarioFigures& current, const ScenarioFigures& future,
                                  double casesPerMonth);

    // A bar's short label, from the string tables through `text`: "Capital (Current)",
    // "Cases per month"; the scenario named only when the other does not share the figure.
    static std::string barLabel(const Bar& bar,
                                const std::function<std::string(const std::string& key)>& text);

    // The saving with nothing moved, not truncated: the tornado's base line.
    static double exactSaving(const ScenarioFigures& current, const ScenarioFigures& future,
                              double casesPerMonth);
    // Every input with weight in the comparison (a figure whose scenario has a share
    // that multiplies it, and the cases per month), widest spread first. The savings are
    // not truncated, so that rounding makes no ties. Equal spreads (to a millionth of a
    // unit) keep the inputs' order: cases per month, then the current run's figures in lookup
    // order, then the future run's.
    static std::vector<Bar> tornado(const ScenarioFigures& current, const ScenarioFigures& future,
                                    double casesPerMonth);
};
