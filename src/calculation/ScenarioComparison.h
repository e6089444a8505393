#pragma once

#include <cstdint>
#include <optional>
#include <utility>

// The figures that compare the two scenarios: both costs per procedure, truncated
// to whole units, and both three-year totals. The calculator keeps one and updates
// it after every calculation of either scenario.
struct ScenarioComparison {
    // What the future mix saves: positive a saving, negative an extra cost.
    struct Savings {
        double threeYear = 0;     // current minus future three-year total
        double perProcedure = 0;  // current minus future cost per procedure
        // The saving as a share of the current cost, in percent; none when that is 0.
        std::optional<double> percent;

        bool isExtraCost() const { return perProcedure < 0; }
        bool operator==(const Savings&) const = default;
    };

    // The months of the three-year totals.
    static constexpr double monthsInThreeYears = 36;

    double currentCPP = 0;
    double futureCPP = 0;
    std::int64_t noOfcasesPerMonth = 0;

    // avgCPP truncated toward zero; a figure that is not finite counts as 0.
    static double truncatedCPP(double avgCPP);

    std::pair<double, double> costPerProcedure() const { return {currentCPP, futureCPP}; }
    // Each cost per procedure times 36 months times the cases per month.
    std::pair<double, double> threeYearTotals() const;
    Savings savings() const;
};
