#include "calculator/ReopenedReport.h"

std::vector<ReopenedReport::PriceChange> ReopenedReport::changedPrices(
    CalculationTab tab, const std::vector<UsedPrice>& today) const {
    const auto& scenario = report.scenario(tab);
    if (!scenario) return {};
    // A title may name more than one figure (a scope's repair price and its interval come
    // from the same row): each report price takes the first of today's not yet taken.
    std::vector<bool> taken(today.size(), false);
    std::vector<PriceChange> changes;
    for (const UsedPrice& then : scenario->prices) {
        if (then.edited || !then.used) continue;
        for (std::size_t at = 0; at < today.size(); ++at) {
            const UsedPrice& now = today[at];
            if (taken[at] || now.edited || now.title != then.title) continue;
            taken[at] = true;
            if (now.value != then.value) changes.push_back({then.title, then.value, now.value});
            break;
        }
    }
    return changes;
}
