#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "calculation/EnvironmentSettings.h"
#include "platform/TextLookup.h"

// One input of the environmental view: which scope it belongs to (the site's for the grid
// factor) and what it measures. It names the input for JSON and the string tables and reaches
// its value in a settings record, so that every list of the inputs (the JSON mapping, the
// checks, a preset's sources, what was changed) walks the same one. No state; any thread.
class EnvironmentParameter final {
public:
    enum class Scope {
        site,
        digital,
        fibre,
        competitorReusable,
        velmoraSingleUse,
        competitorSingleUse,
    };
    enum class Quantity {
        gridFactor,
        mass,
        manufacturingFactor,
        usesPerLife,
        reprocessingKwh,
        consumables,
        emissionsPerRepair,
        usesBetweenRepairs,
        otherPerUse,
        wastePerCycle,
        disposalPerUse,
        packagingMass,
    };

    // Every input in the order faces list them: the grid factor, then each scope's inputs in
    // the order of EnvironmentSettings.
    static const std::vector<EnvironmentParameter>& all();
    // The inputs of one scope, in that order.
    static std::vector<EnvironmentParameter> of(Scope scope);
    // The scopes with inputs of their own (all but the site), in the order of
    // EnvironmentSettings.
    static std::span<const Scope> scopes();

    double value(const EnvironmentSettings& settings) const;
    double& value(EnvironmentSettings& settings) const;

    // "usesPerLife": the input's key within its scope's JSON object (or the record's, for
    // the grid factor).
    std::string_view key() const;
    // "digital": the key of its scope's JSON object; empty for the site.
    std::string_view scopeKey() const;
    // "Calculator.Environment.Input.UsesPerLife": the key of its name with its unit.
    std::string_view nameKey() const;
    // "Edit.Input.Digital.QN": the key of its scope's name; empty for the site.
    std::string_view scopeNameKey() const;
    // "Uses per life (Dodadir AZ Digital Scope)": its name with its scope's, the site's alone.
    std::string name(const TextLookup& texts) const;

    Scope scope() const { return where; }
    Quantity quantity() const { return what; }

    bool operator==(const EnvironmentParameter&) const = default;

private:
    // Only the lists above make parameters, so each names a quantity its scope has.
    EnvironmentParameter(Scope where, Quantity what) : where(where), what(what) {}

    Scope where;
    Quantity what;
};
