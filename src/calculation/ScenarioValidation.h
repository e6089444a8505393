#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// The checks made before a calculation starts. Shares are read as integers here
// while the calculation reads them as decimals, so 50.5 counts as 0 in the check.
class ScenarioValidation final {
public:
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
};
