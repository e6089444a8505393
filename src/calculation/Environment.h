#pragma once

#include <array>
#include <string_view>

#include "calculation/EnvironmentFootprint.h"
#include "calculation/EnvironmentInputs.h"
#include "platform/Result.h"
#include "platform/TextKey.h"

// The carbon and the waste of one scenario's procedures, beside its cost and never changing
// it. Each scope with a share adds what one use of it comes to, weighted by its share:
// - single use: mass × manufacturing factor + disposal per use + other per use; waste: its
//   mass and its packaging;
// - reusable: mass × manufacturing factor ÷ uses per life + reprocessing energy per cycle ×
//   the grid factor + consumables per cycle + emissions per repair ÷ uses between repairs +
//   other per use; waste: mass ÷ uses per life + waste per cycle.
// A year is cases per month × months in the year procedures, three years three of them.
// What it counts and leaves out is said by boundaryKey. Pure arithmetic; no I/O; any thread.
class Environment final {
public:
    static constexpr const char* boundaryKey = TextKey::calculatorEnvironmentBoundary;
    // The presets' waste is the scopes' masses alone: no study publishes a waste total.
    static constexpr const char* wasteFromMassesKey = TextKey::calculatorEnvironmentWasteFromMasses;

    // Why a scenario has no footprint. The order is the order of the checks; a figure that
    // comes out no finite number is checked last, as notFinite.
    enum class Refusal {
        noCases,           // no procedures to count
        notFinite,         // an input, or a figure, that is no finite number
        negativeInput,     // an input below 0
        noUsesPerLife,     // a reusable scope in use lasts 0 uses
        noRepairInterval,  // a reusable scope in use emits per repair, repaired every 0 uses
    };

    // The grid factor is checked always (it is the site's); a scope's inputs only while it
    // has a share, as a scope with none weighs nothing whatever its figures.
    static Result<EnvironmentFootprint, Refusal> footprint(const EnvironmentInputs& inputs);
    // Future minus current, figure by figure: below 0 the proposal emits, or throws away, less.
    static EnvironmentFootprint::Figures difference(const EnvironmentFootprint& current,
                                                    const EnvironmentFootprint& future);

    // One use of one scope, unchecked: footprint() checks the inputs first.
    static EnvironmentFootprint::Carbon carbonPerUse(
        const EnvironmentSettings::ReusableScope& scope, double gridFactor);
    static EnvironmentFootprint::Carbon carbonPerUse(
        const EnvironmentSettings::SingleUseScope& scope);

    // "noUsesPerLife": the refusal's stable name, for JSON and logs.
    static std::string_view code(Refusal refusal);
    // "Calculator.Environment.Refused.NoUsesPerLife": the key of its plain reason in the
    // string tables.
    static std::string_view reasonKey(Refusal refusal);
    // The keys of the names of Carbon's parts, in its order; "other" reads "other, as
    // published, not itemised".
    static constexpr std::array<std::string_view, 6> partKeys = {
        TextKey::calculatorEnvironmentPartManufacturing,
        TextKey::calculatorEnvironmentPartReprocessingEnergy,
        TextKey::calculatorEnvironmentPartConsumables,
        TextKey::calculatorEnvironmentPartRepairs,
        TextKey::calculatorEnvironmentPartDisposal,
        TextKey::calculatorEnvironmentPartOther,
    };
};
