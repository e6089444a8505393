#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/Decoded.h"

// What the person enters for one scenario's life-cycle view. The discount rate is one for
// both scenarios; the caller gives each scenario the same.
struct LifeCycleSettings {
    // Whole years a reusable scope is used before it is replaced, 1 to 30.
    std::int64_t serviceLifeYears = 3;
    // The yearly fee of the person's own maintenance contract, counted while the scenario's
    // service-contract switch is on; none until it is entered (the catalogue has no fee for
    // the maker's contract), and then none is counted and every face says so.
    std::optional<double> contractFee;
    // The reprocessing equipment's yearly cost (washer, cabinet, their upkeep).
    double equipmentCost = 0;
    // Percent a year; 0 spreads capital evenly over the service life.
    double discountRatePercent = 0;

    bool operator==(const LifeCycleSettings&) const = default;
};

// Keys "serviceLifeYears", "contractFee", "equipmentCost" and "discountRatePercent", all
// required when reading; "contractFee" is null while no fee is entered. A value out of range
// still decodes: the life-cycle cost refuses it with its reason. Any other figure that is not
// finite is written as null and so does not decode.
void to_json(nlohmann::json& out, const LifeCycleSettings& settings);
Decoded<LifeCycleSettings> decodeLifeCycleSettings(const nlohmann::json& source);
