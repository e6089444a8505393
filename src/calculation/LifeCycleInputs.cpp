#include "calculation/LifeCycleInputs.h"

#include "calculation/NumberText.h"

LifeCycleInputs LifeCycleInputs::of(const ScenarioFigures& figures,
                                    const std::array<double, 3>& capitalPrices,
                                    const LifeCycleSettings& settings) {
    // Shares as the maker's calculation reads them: decimal texts, invalid ones 0.
    const auto share = [](const std::string& text) { return NumberText::decimalOrZero(text); };
    const ScenarioInputs& mix = figures.inputs;
    const auto repairs = [&](size_t scope) {
        return Repairs{figures.mtr[scope], figures.exchange[scope], figures.transactional[scope]};
    };
    LifeCycleInputs inputs;
    inputs.reusable = {
        {share(mix.digitalQN), capitalPrices[0], figures.cleaning[0], repairs(0)},
        {share(mix.fiber), capitalPrices[1], figures.cleaning[1], repairs(1)},
        {share(mix.compititorReuseable), capitalPrices[2], figures.cleaning[2], std::nullopt},
    };
    // The future mix has no competitor single use: its share is empty, so it weighs nothing.
    inputs.singleUse = {
        {share(mix.velmoraStoreSingleUse), figures.singleUsePrice[0]},
        {share(mix.compititorSingleUse), figures.singleUsePrice[1]},
    };
    inputs.casesPerMonth = mix.noOfCases;
    inputs.monthsInYear = static_cast<std::int64_t>(figures.monthsInYear);
    inputs.serviceContract = mix.serviceContract;
    inputs.settings = settings;
    return inputs;
}
