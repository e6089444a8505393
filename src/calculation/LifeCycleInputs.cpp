#include "calculation/LifeCycleInputs.h"

#include "platform/NumberText.h"

std::optional<LifeCycleInputs> LifeCycleInputs::of(const ScenarioFigures& figures,
                                                   const LifeCycleSettings& settings) {
    const auto& prices = figures.lifeCyclePrices;
    if (prices.size() != ScenarioFigures::lifeCyclePriceCount) return std::nullopt;
    const auto capital = [&](size_t scope) { return prices[scope].value; };
    // Shares as the maker's calculation reads them: decimal texts, invalid ones 0.
    const auto share = [](const std::string& text) { return NumberText::decimalOrZero(text); };
    const ScenarioInputs& mix = figures.inputs;
    const auto repairs = [&](size_t scope) {
        return Repairs{figures.mtr[scope], figures.exchange[scope], figures.transactional[scope]};
    };
    LifeCycleInputs inputs;
    inputs.reusable = {
        {share(mix.digitalQN), capital(0), figures.cleaning[0], repairs(0)},
        {share(mix.fiber), capital(1), figures.cleaning[1], repairs(1)},
        {share(mix.compititorReuseable), capital(2), figures.cleaning[2], std::nullopt},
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
