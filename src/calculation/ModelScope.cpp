#include "calculation/ModelScope.h"

const std::vector<std::string>& ModelScope::keys() {
    static const std::vector<std::string> all = {
        "PDF.Assumptions.Scope.Counted",    "PDF.Assumptions.Scope.ContractSwitch",
        "PDF.Assumptions.Scope.ServiceRow", "PDF.Assumptions.Scope.Capital",
        "PDF.Assumptions.Scope.Truncation", "PDF.Assumptions.Scope.NotCounted"};
    return all;
}

std::vector<std::string> ModelScope::lines(const TextLookup& text) {
    std::vector<std::string> lines;
    for (const auto& key : keys())
        lines.push_back(text(key));
    return lines;
}
