#include "calculation/ScenarioValidation.h"

#include <vector>

#include "platform/NumberText.h"

namespace {

struct RefusalName {
    const char* key;
    const char* name;
};

// In the order of ScenarioValidation::Refusal.
constexpr RefusalName refusalNames[] = {
    {ScenarioValidation::casesKey, "cases"},
    {ScenarioValidation::shareRangeKey, "shareRange"},
    {ScenarioValidation::sharesKey, "shares"},
};

bool withinRange(std::span<const std::string_view> shares) {
    for (std::string_view share : shares) {
        const double percent = NumberText::decimalOrZero(share);
        if (!(percent >= 0 && percent <= 100)) return false;
    }
    return true;
}

}  // namespace

const char* ScenarioValidation::key(Refusal refusal) {
    return refusalNames[static_cast<size_t>(refusal)].key;
}

const char* ScenarioValidation::name(Refusal refusal) {
    return refusalNames[static_cast<size_t>(refusal)].name;
}

bool ScenarioValidation::sharesAddUpToHundred(std::initializer_list<std::string_view> shares) {
    return addUpToHundred(std::span(shares.begin(), shares.size()));
}

bool ScenarioValidation::addUpToHundred(std::span<const std::string_view> shares) {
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
    const ScenarioInputs inputs{std::string(digitalQN),
                                std::string(fiber),
                                std::string(compititorReuseable),
                                std::string(velmoraStoreSingleUse),
                                std::string(compititorSingleUse),
                                NumberText::integerOrZero(casesText),
                                false};
    return !refusal(CalculationTab::current, inputs);
}

bool ScenarioValidation::isFutureScenarioValid(std::int64_t noOfcasesPerMonth,
                                               std::string_view digitalQN, std::string_view fiber,
                                               std::string_view velmoraStoreSingleUse) {
    const ScenarioInputs inputs{std::string(digitalQN),
                                std::string(fiber),
                                "",
                                std::string(velmoraStoreSingleUse),
                                "",
                                noOfcasesPerMonth,
                                false};
    return !refusal(CalculationTab::future, inputs);
}

std::optional<ScenarioValidation::Refusal> ScenarioValidation::refusal(CalculationTab tab,
                                                                       const ScenarioInputs& in) {
    if (in.noOfCases <= 0) return Refusal::cases;
    // The future mix has no competitor's scopes.
    const bool current = tab == CalculationTab::current;
    std::vector<std::string_view> shares = {in.digitalQN, in.fiber};
    if (current) shares.push_back(in.compititorReuseable);
    shares.push_back(in.velmoraStoreSingleUse);
    if (current) shares.push_back(in.compititorSingleUse);
    if (!withinRange(shares)) return Refusal::shareRange;
    if (!addUpToHundred(shares)) return Refusal::shares;
    return std::nullopt;
}
