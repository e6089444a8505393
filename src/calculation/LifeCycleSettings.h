#pragma once

#include <cstdint>

// What the person enters for one scenario's life-cycle view. The discount rate is one for
// both scenarios; the caller gives each scenario the same.
struct LifeCycleSettings {
    // Whole years a reusable scope is used before it is replaced, 1 to 30.
    std::int64_t serviceLifeYears = 3;
    // The maintenance contract's yearly fee, counted while the scenario's service-contract
    // switch is on.
    double contractFee = 0;
    // The reprocessing equipment's yearly cost (washer, cabinet, their upkeep).
    double equipmentCost = 0;
    // Percent a year; 0 spreads capital evenly over the service life.
    double discountRatePercent = 0;

    bool operator==(const LifeCycleSettings&) const = default;
};
