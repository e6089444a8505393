#include "calculation/LifeCycle.h"
#include "platform/TextKey.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool inUse(double share) {
    return share != 0;
}

// What one procedure of this scope costs each time it is used.
double perUseOf(const LifeCycleInputs::ReusableScope& scope) {
    double cost = scope.cleaningPerUse;
    if (scope.repairs) {
        const auto& repairs = *scope.repairs;
        cost += repairs.exchangePrice / repairs.proceduresPerRepair +
                repairs.transactionalCost / repairs.proceduresPerRepair;
    }
    return cost;
}

struct RefusalName {
    std::string_view code;
    std::string_view reasonKey;
};

// In the order of LifeCycle::Refusal.
constexpr RefusalName refusalNames[] = {
    {"noCases", TextKey::calculatorLifeCycleRefusedNoCases},
    {"serviceLifeOutOfRange", TextKey::calculatorLifeCycleRefusedServiceLife},
    {"discountRateOutOfRange", TextKey::calculatorLifeCycleRefusedDiscountRate},
    {"negativeYearlyCost", TextKey::calculatorLifeCycleRefusedNegativeCost},
    {"noRepairInterval", TextKey::calculatorLifeCycleRefusedNoRepairInterval},
    {"notFinite", TextKey::calculatorLifeCycleRefusedNotFinite},
};

}  // namespace

double LifeCycle::annualCapital(double price, std::int64_t serviceLifeYears,
                                double discountRatePercent) {
    const double life = static_cast<double>(serviceLifeYears);
    if (discountRatePercent == 0) return price / life;
    const double rate = discountRatePercent / 100;
    // 1 − (1+r)^−life without the cancellation that 1 − pow() suffers for a small r.
    return price * rate / -std::expm1(-life * std::log1p(rate));
}

Result<LifeCycleCost, LifeCycle::Refusal> LifeCycle::cost(const LifeCycleInputs& inputs) {
    const LifeCycleSettings& settings = inputs.settings;
    if (inputs.casesPerMonth <= 0 || inputs.monthsInYear <= 0) return Refusal::noCases;
    if (settings.serviceLifeYears < shortestServiceLife ||
        settings.serviceLifeYears > longestServiceLife) {
        return Refusal::serviceLifeOutOfRange;
    }
    if (!(settings.discountRatePercent >= 0 &&
          settings.discountRatePercent <= highestDiscountRatePercent)) {
        return Refusal::discountRateOutOfRange;
    }
    const double fee = settings.contractFee.value_or(0);
    if (fee < 0 || settings.equipmentCost < 0) return Refusal::negativeYearlyCost;
    for (const auto& scope : inputs.reusable) {
        if (inUse(scope.share) && scope.repairs && !(scope.repairs->proceduresPerRepair > 0)) {
            return Refusal::noRepairInterval;
        }
    }

    const double procedures =
        static_cast<double>(inputs.casesPerMonth) * static_cast<double>(inputs.monthsInYear);
    const bool anyReusable = std::any_of(inputs.reusable.begin(), inputs.reusable.end(),
                                         [](const auto& scope) { return scope.share > 0; });

    LifeCycleCost cost;
    for (const auto& scope : inputs.reusable) {
        if (scope.share > 0) {
            cost.yearly.capital += annualCapital(scope.capitalPrice, settings.serviceLifeYears,
                                                 settings.discountRatePercent);
        }
        // A scope with no share carries no weight, whatever its figures (0 × ∞ is no number).
        if (inUse(scope.share)) cost.perProcedure.perUse += scope.share / 100 * perUseOf(scope);
    }
    for (const auto& scope : inputs.singleUse) {
        if (inUse(scope.share)) cost.perProcedure.perUse += scope.share / 100 * scope.price;
    }
    if (inputs.serviceContract && anyReusable) {
        cost.yearly.contract = fee;
        cost.contractFeeNotEntered = !settings.contractFee;
    }
    if (anyReusable) cost.yearly.reprocessingEquipment = settings.equipmentCost;
    cost.yearly.perUse = cost.perProcedure.perUse * procedures;
    cost.perProcedure.capital = cost.yearly.capital / procedures;
    cost.perProcedure.contract = cost.yearly.contract / procedures;
    cost.perProcedure.reprocessingEquipment = cost.yearly.reprocessingEquipment / procedures;

    cost.costPerProcedure = cost.perProcedure.total();
    cost.yearlyCost = std::round(cost.yearly.total());
    cost.threeYearCost = 3 * cost.yearlyCost;
    // Every figure any face shows, multiplies or writes, each of its parts included.
    const double figures[] = {cost.perProcedure.capital,
                              cost.perProcedure.contract,
                              cost.perProcedure.reprocessingEquipment,
                              cost.perProcedure.perUse,
                              cost.yearly.capital,
                              cost.yearly.contract,
                              cost.yearly.reprocessingEquipment,
                              cost.yearly.perUse,
                              cost.costPerProcedure,
                              cost.yearly.total(),
                              cost.threeYearCost};
    for (const double figure : figures) {
        if (!std::isfinite(figure)) return Refusal::notFinite;
    }
    return cost;
}

std::string_view LifeCycle::code(Refusal refusal) {
    return refusalNames[static_cast<size_t>(refusal)].code;
}

std::string_view LifeCycle::reasonKey(Refusal refusal) {
    return refusalNames[static_cast<size_t>(refusal)].reasonKey;
}

std::string_view LifeCycle::favoursKey(double makersSaving, double lifeCycleSaving) {
    const bool makers = makersSaving > 0;
    const bool lifeCycle = lifeCycleSaving > 0;
    if (makers && lifeCycle) return TextKey::calculatorLifeCycleFavoursBoth;
    if (makers) return TextKey::calculatorLifeCycleFavoursMakersOnly;
    if (lifeCycle) return TextKey::calculatorLifeCycleFavoursLifeCycleOnly;
    return TextKey::calculatorLifeCycleFavoursNeither;
}

std::string LifeCycle::favours(const TextLookup& texts, const NumberWriter& numbers,
                               const std::string& currency, double makersSaving,
                               double lifeCycleSaving) {
    std::string sentence = texts.text(std::string(favoursKey(makersSaving, lifeCycleSaving)));
    const std::pair<const char*, std::string> amounts[] = {
        {"%1", numbers.amount(currency, std::fabs(makersSaving))},
        {"%2", numbers.amount(currency, std::fabs(lifeCycleSaving), 2)}};
    for (const auto& [placeholder, figure] : amounts) {
        if (const auto at = sentence.find(placeholder); at != std::string::npos)
            sentence.replace(at, 2, figure);
    }
    return sentence;
}
