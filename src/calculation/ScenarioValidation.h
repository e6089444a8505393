#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "calculation/CalculationTab.h"
#include "calculation/ScenarioInputs.h"
#include "platform/TextKey.h"

// The checks made before a calculation starts. Shares are read as integers here
// while the calculation reads them as decimals, so 50.5 counts as 0 in the check.
class ScenarioValidation final {
public:
    // Why a calculate action was refused; each face says it through the same text.
    enum class Refusal { cases, shareRange, shares };
    static constexpr const char* casesKey = TextKey::workbookModelCheckCases;
    static constexpr const char* shareRangeKey = TextKey::workbookModelCheckShareRange;
    static constexpr const char* sharesKey = TextKey::workbookModelCheckShares;
    static const char* key(Refusal refusal);
    // "cases", "shareRange", "shares": the reason as JSON and CSV name it.
    static const char* name(Refusal refusal);

    // The one judgement of a scenario, whichever face asks: cases per month above 0 (the
    // count the calculation is given), then each of the tab's shares from 0 to 100 as the
    // calculation reads it (a negative share is no mix), then the shares, each an integer or
    // 0, adding up to exactly 100.
    static std::optional<Refusal> refusal(CalculationTab tab, const ScenarioInputs& inputs);

    // Cases per month from the current case field's text; five shares.
    static bool isCurrentScenarioValid(std::string_view casesText, std::string_view digitalQN,
                                       std::string_view fiber, std::string_view compititorReuseable,
                                       std::string_view velmoraStoreSingleUse,
                                       std::string_view compititorSingleUse);
    // The shared cases per month; three shares.
    static bool isFutureScenarioValid(std::int64_t noOfcasesPerMonth, std::string_view digitalQN,
                                      std::string_view fiber,
                                      std::string_view velmoraStoreSingleUse);

    // Whether the shares, each an integer or 0, add up to exactly 100.
    static bool sharesAddUpToHundred(std::initializer_list<std::string_view> shares);

private:
    static bool addUpToHundred(std::span<const std::string_view> shares);
};
