#pragma once

#include <string>
#include <vector>

#include "calculation/ComparisonExport.h"
#include "calculator/FiguresText.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"

// What a report's assumptions page says, from the comparison of the two last records: the
// comparison's saving lines (or why there are none), every price each scenario's run used,
// what the model counts and, while the life-cycle view is on, which view favours the
// proposal under the saving and the view's figures and rules after the rest; while the
// environmental view is on, its figures with their boundary last (and waste and carbon no longer
// said to be left out). Texts only, in the language in use; the composer lays them
// out. No I/O; main thread (the string tables).
struct ReportAssumptions {
    struct Section {
        std::string title;
        std::vector<std::string> lines;

        bool operator==(const Section&) const = default;
    };

    // Under the life-cycle view's figures: how they are made, and the source they were
    // checked against.
    static constexpr const char* lifeCycleRuleKeys[] = {
        TextKey::calculatorLifeCycleNote,       TextKey::calculatorLifeCycleRuleCapital,
        TextKey::calculatorLifeCycleRuleFixed,  TextKey::calculatorLifeCycleRulePerUse,
        TextKey::calculatorLifeCycleRuleBudget, TextKey::calculatorLifeCycleSource};

    std::string title;
    std::vector<Section> sections;

    // Without `listPrices`, the prices each run used are left to another page.
    static ReportAssumptions of(const ComparisonExport& compared, const FiguresText& figures,
                                const TextLookup& texts, bool listPrices = true);

    bool operator==(const ReportAssumptions&) const = default;
};
