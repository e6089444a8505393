#include "calculation/EnvironmentInputs.h"

#include "platform/NumberText.h"

EnvironmentInputs EnvironmentInputs::of(const ScenarioFigures& figures,
                                        const EnvironmentSettings& settings) {
    // Shares as the maker's calculation reads them: decimal texts, invalid ones 0; the
    // proposal's competitor shares are empty and so weigh nothing.
    const auto share = [](const std::string& text) { return NumberText::decimalOrZero(text); };
    const ScenarioInputs& mix = figures.inputs;
    EnvironmentInputs inputs;
    inputs.reusableShares = {share(mix.digitalQN), share(mix.fiber),
                             share(mix.compititorReuseable)};
    inputs.singleUseShares = {share(mix.velmoraStoreSingleUse), share(mix.compititorSingleUse)};
    inputs.casesPerMonth = mix.noOfCases;
    inputs.monthsInYear = static_cast<std::int64_t>(figures.monthsInYear);
    inputs.settings = settings;
    return inputs;
}
