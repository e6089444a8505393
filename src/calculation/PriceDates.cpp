#include "calculation/PriceDates.h"

std::optional<std::string> PriceDates::latest(const ComparisonExport& compared) {
    std::optional<std::string> latest;
    for (const auto* side : {&compared.current, &compared.future}) {
        if (!*side) continue;
        for (const auto& used : (*side)->figures.prices) {
            // "yyyy-MM-dd": the later day is the greater text.
            if (used.priceDate && (!latest || *used.priceDate > *latest)) latest = used.priceDate;
        }
    }
    return latest;
}
