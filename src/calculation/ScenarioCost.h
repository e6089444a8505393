#pragma once

// The five results of one scenario, in delivery order. avgCleaningCost and
// avgSingleUse are whole currency units; the others keep their fractions.
struct ScenarioCost {
    double avgCapital = 0;
    double avgCleaningCost = 0;
    double avgSingleUse = 0;
    double avgCPP = 0;
    double avgServiceCost = 0;

    bool operator==(const ScenarioCost&) const = default;
};
