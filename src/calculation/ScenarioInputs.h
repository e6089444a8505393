#pragma once

#include <cstdint>
#include <string>

// What one scenario's calculation is given. Shares are whole percentages of the
// monthly cases, as typed; the future scenario has no competitor shares (empty).
struct ScenarioInputs {
    std::string digitalQN;
    std::string fiber;
    std::string compititorReuseable;
    std::string velmoraStoreSingleUse;
    std::string compititorSingleUse;
    std::int64_t noOfCases = 0;
    bool serviceContract = false;

    bool operator==(const ScenarioInputs&) const = default;
};
