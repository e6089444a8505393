#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentSettings.h"

// The published studies the environmental view starts from. Each preset gives every input:
// the figures its study publishes, a few assumptions it names, 0 for what the study does not
// itemise, and per use "other, as published, not itemised": the study's total less the parts
// the inputs give. So with a preset's own inputs a scenario of 100 % reusable scopes comes to
// the study's reusable total per procedure and one of 100 % single-use scopes to its
// single-use total. Every reusable scope takes the study's reusable figures, every single-use
// scope its single-use ones. No state; any thread.
class EnvironmentPreset final {
public:
    using Id = EnvironmentSettings::Preset;

    // Where a preset's value of an input comes from.
    enum class Source {
        study,            // the study's own figure, as its abstract gives it
        secondarySource,  // the study's figure, as a secondary source reports it
        assumed,          // not published; the preset's notes say what was assumed
        notItemised,      // the study gives no figure of its own: 0, its part lies in "other"
        remainder,        // the study's total less the parts the other inputs give
    };

    // One input of a preset with its value and where that comes from.
    struct Item {
        EnvironmentParameter parameter;
        double value = 0;
        Source source = Source::study;

        bool operator==(const Item&) const = default;
    };

    static const std::vector<Id>& all();
    static EnvironmentSettings settings(Id preset);
    // Every input of the preset, in the order of EnvironmentParameter::all().
    static std::vector<Item> itemisation(Id preset);
    static Source source(Id preset, const EnvironmentParameter& parameter);

    // The study's totals per procedure: kg CO2e (Davis 2018 counts kg CO2).
    static double reusableTotal(Id preset);
    static double singleUseTotal(Id preset);

    // The inputs of `settings` that differ from those of the preset it names, in the order of
    // EnvironmentParameter::all(); each output names them beside the preset.
    static std::vector<EnvironmentParameter> changed(const EnvironmentSettings& settings);

    // "davis-2018": the preset's stable name, for JSON and the command line.
    static std::string_view code(Id preset);
    static std::optional<Id> named(std::string_view code);
    // "Calculator.Environment.Preset.Davis2018": the key of its name ("Davis 2018").
    static std::string_view nameKey(Id preset);
    // The key of the study's citation.
    static std::string_view citationKey(Id preset);
    // The key of the sentences that say which inputs are the study's and which assumed.
    static std::string_view notesKey(Id preset);
    // "Calculator.Environment.Source.Study": the key of how a source is named beside a value.
    static std::string_view sourceKey(Source source);
};
