#pragma once

#include <array>
#include <functional>
#include <memory>

#include "calculation/CalculationTab.h"
#include "calculation/PriceLookup.h"

// The prices the life-cycle view needs beyond those the maker's run multiplied: each
// reusable scope's capital price on its own and whole ("Current Capital Cost" today, "New
// Capital Cost Needed" for the proposal), and the default of the maintenance contract's
// yearly fee, the form's "Annual Service Cost". They come from the scenario's stored form
// when there is one, read as the maker's run reads it (the future form has no competitor
// capital), else from the catalogue in one readQueue operation. The completion runs on the
// main queue, unless the caller is gone by then.
class LifeCyclePrices final {
public:
    struct Prices {
        // The maker's digital scope, its fibre scope, the competitor's reusable scope.
        std::array<double, 3> capital{};
        double contractFee = 0;

        bool operator==(const Prices&) const = default;
    };
    using Completion = std::function<void(Prices)>;

    static void gather(const PriceLookup& lookup, CalculationTab tab,
                       std::weak_ptr<const void> caller, Completion completion);
};
