#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calculation/LifeCycleCost.h"
#include "calculation/LifeCycleInputs.h"
#include "platform/NumberWriter.h"
#include "platform/Result.h"
#include "platform/TextLookup.h"

// The life-cycle cost of one scenario, as published cost studies of reusable and single-use
// scopes count it: each reusable scope's whole capital price spread over its service life
// and the year's procedures, the maintenance contract's fee, the reprocessing equipment,
// and the exact cost of each use. It stands beside the maker's figures and never changes
// them: the maker's halving of the future capital and its truncations are not applied.
// Pure arithmetic; no I/O; any thread.
//
// Per year, with N = cases per month × months per year procedures:
// - capital: each reusable scope with a share above 0 adds P / life, or with a discount
//   rate r the equivalent annual cost P·r / (1 − (1+r)^−life), paid at each year's end,
//   reckoned as −P·r / expm1(−life·log1p(r)) so that a tiny rate loses no digits;
// - contract: the fee entered, when the service-contract switch is on and some reusable
//   share is above 0 (none entered: none counted, and said so);
// - reprocessing equipment: its cost, when some reusable share is above 0;
// - per use: N × the shares' weighted sum of cleaning plus exchange ÷ MTR plus
//   transactional ÷ MTR (reusable) and the price (single use).
class LifeCycle final {
public:
    static constexpr std::int64_t shortestServiceLife = 1;
    static constexpr std::int64_t longestServiceLife = 30;
    static constexpr double highestDiscountRatePercent = 100;

    // Why a scenario has no life-cycle cost. The order is the order of the checks.
    enum class Refusal {
        noCases,                 // no procedures a year to spread the costs over
        serviceLifeOutOfRange,   // not a whole number of years from 1 to 30
        discountRateOutOfRange,  // not a number from 0 to 100 percent
        negativeYearlyCost,      // a contract fee or an equipment cost below 0
        noRepairInterval,        // a reusable scope in use repairs after 0 procedures
        notFinite,               // a price or a cost too large to reckon with
    };

    static Result<LifeCycleCost, Refusal> cost(const LifeCycleInputs& inputs);

    // The yearly charge for a capital price P over `serviceLifeYears` at `discountRatePercent`.
    static double annualCapital(double price, std::int64_t serviceLifeYears,
                                double discountRatePercent);

    // "noCases": the refusal's stable name, for JSON and logs.
    static std::string_view code(Refusal refusal);
    // "Calculator.LifeCycle.Refused.NoCases": the key of its plain reason in the string
    // tables.
    static std::string_view reasonKey(Refusal refusal);

    // The key of the sentence that says which view favours the proposal, given each view's
    // saving per procedure (current minus future; the maker's as the screen shows it). A
    // view favours the proposal when its saving is above 0. The sentence takes the maker's
    // amount at %1 and the life-cycle view's at %2, both without their sign.
    static std::string_view favoursKey(double makersSaving, double lifeCycleSaving);
    // That sentence from `texts`, the maker's amount in whole units as its figures show it,
    // the life-cycle view's to the cent, both written by `numbers` with `currency`.
    static std::string favours(const TextLookup& texts, const NumberWriter& numbers,
                               const std::string& currency, double makersSaving,
                               double lifeCycleSaving);
};
