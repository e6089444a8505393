#include "calculation/EnvironmentPreset.h"

#include <cstddef>
#include <span>

#include "calculation/Environment.h"
#include "platform/TextKey.h"

namespace {

using Id = EnvironmentPreset::Id;
using Quantity = EnvironmentParameter::Quantity;
using Scope = EnvironmentParameter::Scope;
using Source = EnvironmentPreset::Source;

enum class Kind { site, reusable, singleUse };

Kind kindOf(Scope scope) {
    switch (scope) {
        case Scope::site:
            return Kind::site;
        case Scope::digital:
        case Scope::fibre:
        case Scope::competitorReusable:
            return Kind::reusable;
        case Scope::velmoraSingleUse:
        case Scope::competitorSingleUse:
            break;
    }
    return Kind::singleUse;
}

// A figure a preset gives every scope of one kind; an input none gives is 0, not itemised.
struct Given {
    Kind kind;
    Quantity quantity;
    double value;
    Source source;
};

struct Study {
    std::string_view code;
    std::string_view nameKey;
    std::string_view citationKey;
    std::string_view notesKey;
    // kg per procedure, as published.
    double reusableTotal;
    double singleUseTotal;
    std::span<const Given> given;
};

// Davis et al. 2018, abstract: 11.49 kg CO2 per kg of scope; 0.3 kg single use, 1 kg
// reusable; 4.43 and 4.47 kg CO2 per case. The authors' hospital's 16 uses between repairs
// and about 180 procedures per scope, as a secondary source reports them.
constexpr Given davis2018[] = {
    {Kind::reusable, Quantity::mass, 1, Source::study},
    {Kind::reusable, Quantity::manufacturingFactor, 11.49, Source::study},
    {Kind::reusable, Quantity::usesPerLife, 180, Source::secondarySource},
    {Kind::reusable, Quantity::usesBetweenRepairs, 16, Source::secondarySource},
    {Kind::singleUse, Quantity::mass, 0.3, Source::study},
    {Kind::singleUse, Quantity::manufacturingFactor, 11.49, Source::study},
};

// Thöne et al. 2024, abstract: 1.24 and 4.93 kg CO2e per one-hour use; 133 uses per reusable
// scope; maintenance every 11th use; renewable electricity, taken as a grid factor of 0. It
// publishes no masses: Davis 2018's masses and manufacturing factor are assumed, so that the
// waste and the uses per life count.
constexpr Given thone2024[] = {
    {Kind::site, Quantity::gridFactor, 0, Source::assumed},
    {Kind::reusable, Quantity::mass, 1, Source::assumed},
    {Kind::reusable, Quantity::manufacturingFactor, 11.49, Source::assumed},
    {Kind::reusable, Quantity::usesPerLife, 133, Source::study},
    {Kind::reusable, Quantity::usesBetweenRepairs, 11, Source::study},
    {Kind::singleUse, Quantity::mass, 0.3, Source::assumed},
    {Kind::singleUse, Quantity::manufacturingFactor, 11.49, Source::assumed},
};

// In the order of EnvironmentSettings::Preset.
constexpr Study studies[] = {
    {"davis-2018", TextKey::calculatorEnvironmentPresetDavis2018,
     TextKey::calculatorEnvironmentPresetDavis2018Citation,
     TextKey::calculatorEnvironmentPresetDavis2018Notes, 4.47, 4.43, davis2018},
    {"thone-2024", TextKey::calculatorEnvironmentPresetThone2024,
     TextKey::calculatorEnvironmentPresetThone2024Citation,
     TextKey::calculatorEnvironmentPresetThone2024Notes, 1.24, 4.93, thone2024},
};

// In the order of EnvironmentPreset::Source.
constexpr std::string_view sourceKeys[] = {
    TextKey::calculatorEnvironmentSourceStudy,
    TextKey::calculatorEnvironmentSourceSecondarySource,
    TextKey::calculatorEnvironmentSourceAssumed,
    TextKey::calculatorEnvironmentSourceNotItemised,
    TextKey::calculatorEnvironmentSourceRemainder,
};

const Study& study(Id preset) {
    return studies[static_cast<std::size_t>(preset)];
}

const Given* givenFor(const Study& study, const EnvironmentParameter& parameter) {
    for (const auto& given : study.given) {
        if (given.kind == kindOf(parameter.scope()) && given.quantity == parameter.quantity())
            return &given;
    }
    return nullptr;
}

}  // namespace

const std::vector<Id>& EnvironmentPreset::all() {
    static const std::vector<Id> presets{Id::davis2018, Id::thone2024};
    return presets;
}

EnvironmentSettings EnvironmentPreset::settings(Id preset) {
    const Study& published = study(preset);
    EnvironmentSettings settings;
    settings.preset = preset;
    for (const auto& parameter : EnvironmentParameter::all()) {
        if (const Given* given = givenFor(published, parameter))
            parameter.value(settings) = given->value;
    }
    // Each total less what the given inputs itemise, with "other" still 0.
    for (auto& scope : settings.reusable) {
        scope.otherPerUse =
            published.reusableTotal - Environment::carbonPerUse(scope, settings.gridFactor).total();
    }
    for (auto& scope : settings.singleUse)
        scope.otherPerUse = published.singleUseTotal - Environment::carbonPerUse(scope).total();
    return settings;
}

EnvironmentPreset::Source EnvironmentPreset::source(Id preset,
                                                    const EnvironmentParameter& parameter) {
    if (parameter.quantity() == Quantity::otherPerUse) return Source::remainder;
    const Given* given = givenFor(study(preset), parameter);
    return given ? given->source : Source::notItemised;
}

std::vector<EnvironmentPreset::Item> EnvironmentPreset::itemisation(Id preset) {
    const EnvironmentSettings values = settings(preset);
    std::vector<Item> items;
    for (const auto& parameter : EnvironmentParameter::all())
        items.push_back({parameter, parameter.value(values), source(preset, parameter)});
    return items;
}

double EnvironmentPreset::reusableTotal(Id preset) {
    return study(preset).reusableTotal;
}

double EnvironmentPreset::singleUseTotal(Id preset) {
    return study(preset).singleUseTotal;
}

std::vector<EnvironmentParameter> EnvironmentPreset::changed(const EnvironmentSettings& edited) {
    const EnvironmentSettings preset = settings(edited.preset);
    std::vector<EnvironmentParameter> changes;
    for (const auto& parameter : EnvironmentParameter::all()) {
        // A value that is no number differs from every preset's.
        if (!(parameter.value(edited) == parameter.value(preset))) changes.push_back(parameter);
    }
    return changes;
}

std::string_view EnvironmentPreset::code(Id preset) {
    return study(preset).code;
}

std::optional<Id> EnvironmentPreset::named(std::string_view code) {
    for (const Id preset : all()) {
        if (study(preset).code == code) return preset;
    }
    return std::nullopt;
}

std::string_view EnvironmentPreset::nameKey(Id preset) {
    return study(preset).nameKey;
}

std::string_view EnvironmentPreset::citationKey(Id preset) {
    return study(preset).citationKey;
}

std::string_view EnvironmentPreset::notesKey(Id preset) {
    return study(preset).notesKey;
}

std::string_view EnvironmentPreset::sourceKey(Source source) {
    return sourceKeys[static_cast<std::size_t>(source)];
}
