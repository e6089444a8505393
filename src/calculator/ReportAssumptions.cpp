#include "calculator/ReportAssumptions.h"

ReportAssumptions ReportAssumptions::of(const ComparisonExport& compared,
                                        const FiguresText& figures, const TextLookup& text) {
    ReportAssumptions page;
    page.title = text("PDF.Assumptions.Title");
    // The first page stays as it is; the comparison's figures lead the pages after it.
    page.sections.push_back(
        {text("PDF.Assumptions.Comparison"), figures.comparisonLines(compared)});
    for (const auto* scenario : {&compared.current, &compared.future}) {
        if (!*scenario) continue;
        Section prices{text(scenario == &compared.current ? "Calculator.Current.Usage"
                                                          : "Calculator.Future.Usage"),
                       {}};
        for (const auto& price : (*scenario)->figures.prices) {
            if (price.used) prices.lines.push_back(figures.usedPrice(price));
        }
        if (!prices.lines.empty()) page.sections.push_back(std::move(prices));
    }
    page.sections.push_back({text(FiguresText::scopeTitleKey), figures.modelScope()});
    return page;
}
