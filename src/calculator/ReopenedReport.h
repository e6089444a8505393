#pragma once

#include <string>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/UsedPrice.h"
#include "reports/ReportInputs.h"

// A saved report opened again in the calculator: the inputs it was calculated from, and
// how today's catalogue differs from the one it used: a catalogue price that the report's
// run multiplied and today's run of the same tab multiplies at another value. Edited prices
// come back with the report and are never a difference. A "lastUpdate" of its own is no
// difference by itself: the catalogue is downloaded, and stamped, each time the tab bar
// loads, mostly with the same prices. No I/O; any thread.
class ReopenedReport final {
public:
    struct PriceChange {
        std::string title;
        double inReport = 0;
        double today = 0;

        bool operator==(const PriceChange&) const = default;
    };

    explicit ReopenedReport(ReportInputs inputs) : report(std::move(inputs)) {}

    const ReportInputs& inputs() const { return report; }

    // The tab's catalogue prices with weight, matched by title in lookup order, whose value
    // today (`today`, the prices of the tab's run now) is another; empty when the report
    // has no such tab.
    std::vector<PriceChange> changedPrices(CalculationTab tab,
                                           const std::vector<UsedPrice>& today) const;

private:
    ReportInputs report;
};
