#include "calculation/EnvironmentParameter.h"
#include "platform/TextKey.h"

#include <cstddef>
#include <cstdlib>

namespace {

using Scope = EnvironmentParameter::Scope;
using Quantity = EnvironmentParameter::Quantity;
using Reusable = EnvironmentSettings::ReusableScope;
using SingleUse = EnvironmentSettings::SingleUseScope;

struct Names {
    std::string_view key;
    std::string_view nameKey;
};

// In the order of EnvironmentParameter::Quantity.
constexpr Names quantityNames[] = {
    {"gridFactor", TextKey::calculatorEnvironmentInputGridFactor},
    {"mass", TextKey::calculatorEnvironmentInputMass},
    {"manufacturingFactor", TextKey::calculatorEnvironmentInputManufacturingFactor},
    {"usesPerLife", TextKey::calculatorEnvironmentInputUsesPerLife},
    {"reprocessingKwh", TextKey::calculatorEnvironmentInputReprocessingKwh},
    {"consumables", TextKey::calculatorEnvironmentInputConsumables},
    {"emissionsPerRepair", TextKey::calculatorEnvironmentInputEmissionsPerRepair},
    {"usesBetweenRepairs", TextKey::calculatorEnvironmentInputUsesBetweenRepairs},
    {"otherPerUse", TextKey::calculatorEnvironmentInputOtherPerUse},
    {"wastePerCycle", TextKey::calculatorEnvironmentInputWastePerCycle},
    {"disposalPerUse", TextKey::calculatorEnvironmentInputDisposalPerUse},
    {"packagingMass", TextKey::calculatorEnvironmentInputPackagingMass},
};

// In the order of EnvironmentParameter::Scope; the scopes are named as the price form names
// them.
constexpr Names scopeNames[] = {
    {"", ""},
    {"digital", TextKey::editInputDigitalQN},
    {"fibre", TextKey::editInputFiberZ4S},
    {"competitorReusable", TextKey::editInputCompetitor},
    {"velmoraSingleUse", TextKey::editInputSingleUseVelmora},
    {"competitorSingleUse", TextKey::editInputSingleUseCompetitor},
};

template <typename Record>
struct Member {
    Quantity quantity;
    double Record::*value;
};

// Each kind of scope's inputs, in the order of its record.
constexpr Member<Reusable> reusableMembers[] = {
    {Quantity::mass, &Reusable::mass},
    {Quantity::manufacturingFactor, &Reusable::manufacturingFactor},
    {Quantity::usesPerLife, &Reusable::usesPerLife},
    {Quantity::reprocessingKwh, &Reusable::reprocessingKwh},
    {Quantity::consumables, &Reusable::consumables},
    {Quantity::emissionsPerRepair, &Reusable::emissionsPerRepair},
    {Quantity::usesBetweenRepairs, &Reusable::usesBetweenRepairs},
    {Quantity::otherPerUse, &Reusable::otherPerUse},
    {Quantity::wastePerCycle, &Reusable::wastePerCycle},
};
constexpr Member<SingleUse> singleUseMembers[] = {
    {Quantity::mass, &SingleUse::mass},
    {Quantity::manufacturingFactor, &SingleUse::manufacturingFactor},
    {Quantity::disposalPerUse, &SingleUse::disposalPerUse},
    {Quantity::otherPerUse, &SingleUse::otherPerUse},
    {Quantity::packagingMass, &SingleUse::packagingMass},
};

constexpr Scope scopesWithInputs[] = {Scope::digital, Scope::fibre, Scope::competitorReusable,
                                      Scope::velmoraSingleUse, Scope::competitorSingleUse};

bool isReusable(Scope scope) {
    return scope == Scope::digital || scope == Scope::fibre || scope == Scope::competitorReusable;
}

template <typename Record, std::size_t count>
double& member(Record& record, const Member<Record> (&members)[count], Quantity quantity) {
    for (const auto& candidate : members) {
        if (candidate.quantity == quantity) return record.*candidate.value;
    }
    std::abort();  // unreachable: a parameter names only a quantity its scope has
}

}  // namespace

const std::vector<EnvironmentParameter>& EnvironmentParameter::all() {
    static const std::vector<EnvironmentParameter> parameters = [] {
        std::vector<EnvironmentParameter> list{{Scope::site, Quantity::gridFactor}};
        for (const Scope scope : scopesWithInputs) {
            const auto inputs = of(scope);
            list.insert(list.end(), inputs.begin(), inputs.end());
        }
        return list;
    }();
    return parameters;
}

std::span<const EnvironmentParameter::Scope> EnvironmentParameter::scopes() {
    return scopesWithInputs;
}

std::vector<EnvironmentParameter> EnvironmentParameter::of(Scope scope) {
    std::vector<EnvironmentParameter> list;
    if (scope == Scope::site) {
        list.push_back({scope, Quantity::gridFactor});
    } else if (isReusable(scope)) {
        for (const auto& input : reusableMembers)
            list.push_back({scope, input.quantity});
    } else {
        for (const auto& input : singleUseMembers)
            list.push_back({scope, input.quantity});
    }
    return list;
}

double& EnvironmentParameter::value(EnvironmentSettings& settings) const {
    if (where == Scope::site) return settings.gridFactor;
    if (isReusable(where)) {
        const auto at = static_cast<std::size_t>(where) - static_cast<std::size_t>(Scope::digital);
        return member(settings.reusable[at], reusableMembers, what);
    }
    const auto at =
        static_cast<std::size_t>(where) - static_cast<std::size_t>(Scope::velmoraSingleUse);
    return member(settings.singleUse[at], singleUseMembers, what);
}

double EnvironmentParameter::value(const EnvironmentSettings& settings) const {
    return value(const_cast<EnvironmentSettings&>(settings));
}

std::string_view EnvironmentParameter::key() const {
    return quantityNames[static_cast<std::size_t>(what)].key;
}

std::string_view EnvironmentParameter::scopeKey() const {
    return scopeNames[static_cast<std::size_t>(where)].key;
}

std::string_view EnvironmentParameter::nameKey() const {
    return quantityNames[static_cast<std::size_t>(what)].nameKey;
}

std::string_view EnvironmentParameter::scopeNameKey() const {
    return scopeNames[static_cast<std::size_t>(where)].nameKey;
}

std::string EnvironmentParameter::name(const TextLookup& texts) const {
    std::string name = texts.text(std::string(nameKey()));
    if (!scopeNameKey().empty()) name += " (" + texts.text(std::string(scopeNameKey())) + ")";
    return name;
}
