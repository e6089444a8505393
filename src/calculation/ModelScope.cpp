#include "calculation/ModelScope.h"

std::vector<std::string> ModelScope::keys(bool environmentShown) {
    return {"PDF.Assumptions.Scope.Counted",
            "PDF.Assumptions.Scope.ContractSwitch",
            "PDF.Assumptions.Scope.ServiceRow",
            "PDF.Assumptions.Scope.Capital",
            "PDF.Assumptions.Scope.Truncation",
            environmentShown ? notCountedWithEnvironmentKey : "PDF.Assumptions.Scope.NotCounted"};
}

std::vector<std::string> ModelScope::lines(const TextLookup& text, bool environmentShown) {
    std::vector<std::string> lines;
    for (const auto& key : keys(environmentShown))
        lines.push_back(text(key));
    return lines;
}
