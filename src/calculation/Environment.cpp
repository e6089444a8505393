#include "calculation/Environment.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "calculation/EnvironmentParameter.h"
#include "platform/TextKey.h"

namespace {

using Carbon = EnvironmentFootprint::Carbon;
using Waste = EnvironmentFootprint::Waste;
using Scope = EnvironmentParameter::Scope;

bool inUse(double share) {
    return share != 0;
}

struct RefusalName {
    std::string_view code;
    std::string_view reasonKey;
};

// In the order of Environment::Refusal.
constexpr RefusalName refusalNames[] = {
    {"noCases", TextKey::calculatorEnvironmentRefusedNoCases},
    {"notFinite", TextKey::calculatorEnvironmentRefusedNotFinite},
    {"negativeInput", TextKey::calculatorEnvironmentRefusedNegativeInput},
    {"noUsesPerLife", TextKey::calculatorEnvironmentRefusedNoUsesPerLife},
    {"noRepairInterval", TextKey::calculatorEnvironmentRefusedNoRepairInterval},
};

void add(Carbon& sum, const Carbon& part, double weight) {
    sum.manufacturing += weight * part.manufacturing;
    sum.reprocessingEnergy += weight * part.reprocessingEnergy;
    sum.consumables += weight * part.consumables;
    sum.repairs += weight * part.repairs;
    sum.disposal += weight * part.disposal;
    sum.other += weight * part.other;
}

void add(Waste& sum, const Waste& part, double weight) {
    sum.scopes += weight * part.scopes;
    sum.packaging += weight * part.packaging;
    sum.reprocessing += weight * part.reprocessing;
}

// The inputs that count for this scenario: the grid factor, and those of each scope in use.
std::vector<double> inputsInUse(const EnvironmentInputs& inputs) {
    std::vector<double> values{inputs.settings.gridFactor};
    const auto scopes = EnvironmentParameter::scopes();
    for (std::size_t at = 0; at < scopes.size(); ++at) {
        const double share = at < inputs.reusableShares.size()
                                 ? inputs.reusableShares[at]
                                 : inputs.singleUseShares[at - inputs.reusableShares.size()];
        if (!inUse(share)) continue;
        for (const auto& parameter : EnvironmentParameter::of(scopes[at]))
            values.push_back(parameter.value(inputs.settings));
    }
    return values;
}

std::optional<Environment::Refusal> refusalOf(const EnvironmentInputs& inputs) {
    using Refusal = Environment::Refusal;
    if (inputs.casesPerMonth <= 0 || inputs.monthsInYear <= 0) return Refusal::noCases;
    const auto values = inputsInUse(inputs);
    for (const double value : values) {
        if (!std::isfinite(value)) return Refusal::notFinite;
    }
    for (const double value : values) {
        if (value < 0) return Refusal::negativeInput;
    }
    for (std::size_t at = 0; at < inputs.reusableShares.size(); ++at) {
        if (!inUse(inputs.reusableShares[at])) continue;
        const auto& scope = inputs.settings.reusable[at];
        if (scope.usesPerLife == 0) return Refusal::noUsesPerLife;
        if (scope.emissionsPerRepair > 0 && scope.usesBetweenRepairs == 0)
            return Refusal::noRepairInterval;
    }
    return std::nullopt;
}

}  // namespace

Carbon Environment::carbonPerUse(const EnvironmentSettings::ReusableScope& scope,
                                 double gridFactor) {
    Carbon carbon;
    carbon.manufacturing = scope.mass * scope.manufacturingFactor / scope.usesPerLife;
    carbon.reprocessingEnergy = scope.reprocessingKwh * gridFactor;
    carbon.consumables = scope.consumables;
    // No emissions per repair: no repairs counted, whatever their interval.
    if (scope.emissionsPerRepair > 0)
        carbon.repairs = scope.emissionsPerRepair / scope.usesBetweenRepairs;
    carbon.other = scope.otherPerUse;
    return carbon;
}

Carbon Environment::carbonPerUse(const EnvironmentSettings::SingleUseScope& scope) {
    Carbon carbon;
    carbon.manufacturing = scope.mass * scope.manufacturingFactor;
    carbon.disposal = scope.disposalPerUse;
    carbon.other = scope.otherPerUse;
    return carbon;
}

Result<EnvironmentFootprint, Environment::Refusal> Environment::footprint(
    const EnvironmentInputs& inputs) {
    if (const auto refusal = refusalOf(inputs)) return *refusal;
    const EnvironmentSettings& settings = inputs.settings;

    EnvironmentFootprint footprint;
    for (std::size_t at = 0; at < settings.reusable.size(); ++at) {
        const double share = inputs.reusableShares[at];
        if (!inUse(share)) continue;
        const auto& scope = settings.reusable[at];
        add(footprint.carbon, carbonPerUse(scope, settings.gridFactor), share / 100);
        add(footprint.waste, {scope.mass / scope.usesPerLife, 0, scope.wastePerCycle}, share / 100);
    }
    for (std::size_t at = 0; at < settings.singleUse.size(); ++at) {
        const double share = inputs.singleUseShares[at];
        if (!inUse(share)) continue;
        const auto& scope = settings.singleUse[at];
        add(footprint.carbon, carbonPerUse(scope), share / 100);
        add(footprint.waste, {scope.mass, scope.packagingMass, 0}, share / 100);
    }

    footprint.proceduresPerYear =
        static_cast<double>(inputs.casesPerMonth) * static_cast<double>(inputs.monthsInYear);
    auto& figures = footprint.figures;
    figures.co2ePerProcedure = footprint.carbon.total();
    figures.wastePerProcedure = footprint.waste.total();
    figures.co2ePerYear = figures.co2ePerProcedure * footprint.proceduresPerYear;
    figures.wastePerYear = figures.wastePerProcedure * footprint.proceduresPerYear;
    figures.co2eOverThreeYears = 3 * figures.co2ePerYear;
    figures.wasteOverThreeYears = 3 * figures.wastePerYear;

    // Every figure any face shows, multiplies or writes, each part included.
    const auto& carbon = footprint.carbon;
    const auto& waste = footprint.waste;
    const double all[] = {carbon.manufacturing,
                          carbon.reprocessingEnergy,
                          carbon.consumables,
                          carbon.repairs,
                          carbon.disposal,
                          carbon.other,
                          waste.scopes,
                          waste.packaging,
                          waste.reprocessing,
                          figures.co2ePerProcedure,
                          figures.wastePerProcedure,
                          figures.co2ePerYear,
                          figures.wastePerYear,
                          figures.co2eOverThreeYears,
                          figures.wasteOverThreeYears};
    for (const double figure : all) {
        if (!std::isfinite(figure)) return Refusal::notFinite;
    }
    return footprint;
}

EnvironmentFootprint::Figures Environment::difference(const EnvironmentFootprint& current,
                                                      const EnvironmentFootprint& future) {
    const auto& before = current.figures;
    const auto& after = future.figures;
    return {after.co2ePerProcedure - before.co2ePerProcedure,
            after.wastePerProcedure - before.wastePerProcedure,
            after.co2ePerYear - before.co2ePerYear,
            after.wastePerYear - before.wastePerYear,
            after.co2eOverThreeYears - before.co2eOverThreeYears,
            after.wasteOverThreeYears - before.wasteOverThreeYears};
}

std::string_view Environment::code(Refusal refusal) {
    return refusalNames[static_cast<std::size_t>(refusal)].code;
}

std::string_view Environment::reasonKey(Refusal refusal) {
    return refusalNames[static_cast<std::size_t>(refusal)].reasonKey;
}
