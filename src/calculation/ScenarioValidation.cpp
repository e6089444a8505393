#include "calculation/ScenarioValidation.h"

#include "platform/NumberText.h"

bool ScenarioValidation::sharesAddUpToHundred(std::initializer_list<std::string_view> shares) {
    std::int64_t sum = 0;
    for (std::string_view share : shares) {
        // A sum past the integer range is not 100, and must not wrap around to it.
        if (__builtin_add_overflow(sum, NumberText::integerOrZero(share), &sum)) return false;
    }
    return sum == 100;
}

bool ScenarioValidation::isCurrentScenarioValid(std::string_view casesText,
                                                std::string_view digitalQN, std::string_view fiber,
                                                std::string_view compititorReuseable,
                                                std::string_view velmoraStoreSingleUse,
                                                std::string_view compititorSingleUse) {
    return NumberText::integerOrZero(casesText) > 0 &&
           sharesAddUpToHundred(
               {digitalQN, fiber, compititorReuseable, velmoraStoreSingleUse, compititorSingleUse});
}

bool ScenarioValidation::isFutureScenarioValid(std::int64_t noOfcasesPerMonth,
                                               std::string_view digitalQN, std::string_view fiber,
                                               std::string_view velmoraStoreSingleUse) {
    return noOfcasesPerMonth > 0 && sharesAddUpToHundred({digitalQN, fiber, velmoraStoreSingleUse});
}

std::optional<ScenarioValidation::Refusal> ScenarioValidation::refusal(CalculationTab tab,
                                                                       const ScenarioInputs& in) {
    if (in.noOfCases <= 0) return Refusal::cases;
    const bool added =
        tab == CalculationTab::current
            ? sharesAddUpToHundred({in.digitalQN, in.fiber, in.compititorReuseable,
                                    in.velmoraStoreSingleUse, in.compititorSingleUse})
            : sharesAddUpToHundred({in.digitalQN, in.fiber, in.velmoraStoreSingleUse});
    if (!added) return Refusal::shares;
    return std::nullopt;
}
