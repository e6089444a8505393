#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calculation/LifeCycleSettings.h"
#include "calculation/ScenarioFigures.h"

// Everything one scenario's life-cycle cost is made of, as plain numbers: the mix as the
// maker's calculation took it, the prices it looked up, and the person's life-cycle
// settings. A plain value; no I/O.
struct LifeCycleInputs {
    // A reusable scope's repairs: the maker's scopes have them, the competitor's reusable
    // scope has no service part in the maker's view and so none here.
    struct Repairs {
        double proceduresPerRepair = 0;  // MTR
        // The price of one repair exchange, as the service-contract switch selects it.
        double exchangePrice = 0;
        double transactionalCost = 0;

        bool operator==(const Repairs&) const = default;
    };
    struct ReusableScope {
        double share = 0;  // percent of the cases
        // The catalogue capital price of the scope, whole (not halved).
        double capitalPrice = 0;
        double cleaningPerUse = 0;  // cleaning plus reprocessing
        std::optional<Repairs> repairs;

        bool operator==(const ReusableScope&) const = default;
    };
    struct SingleUseScope {
        double share = 0;  // percent of the cases
        double price = 0;

        bool operator==(const SingleUseScope&) const = default;
    };

    std::vector<ReusableScope> reusable;
    std::vector<SingleUseScope> singleUse;
    std::int64_t casesPerMonth = 0;
    std::int64_t monthsInYear = 12;
    bool serviceContract = false;
    LifeCycleSettings settings;

    // The inputs of the scenario `figures` was calculated from, with each reusable scope's
    // capital price as its run looked it up (ScenarioFigures::lifeCyclePrices); none when
    // the figures lack those prices.
    static std::optional<LifeCycleInputs> of(const ScenarioFigures& figures,
                                             const LifeCycleSettings& settings);

    bool operator==(const LifeCycleInputs&) const = default;
};
