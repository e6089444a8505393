#include "calculator/ReportAssumptions.h"

#include "calculation/EnvironmentPreset.h"
#include "platform/TextKey.h"

ReportAssumptions ReportAssumptions::of(const ComparisonExport& compared,
                                        const FiguresText& figures, const TextLookup& text,
                                        bool listPrices) {
    ReportAssumptions page;
    page.title = text(TextKey::pDFAssumptionsTitle);
    // The first page stays as it is; the comparison's figures lead the pages after it.
    Section comparison{text(TextKey::pDFAssumptionsComparison), figures.comparisonLines(compared)};
    if (compared.lifeCycleShown()) {
        if (auto favours = figures.lifeCycleFavours(compared))
            comparison.lines.push_back(std::move(*favours));
    }
    page.sections.push_back(std::move(comparison));
    for (const auto* scenario : {&compared.current, &compared.future}) {
        if (!*scenario || !listPrices) continue;
        Section prices{text(scenario == &compared.current ? TextKey::calculatorCurrentUsage
                                                          : TextKey::calculatorFutureUsage),
                       {}};
        for (const auto& price : (*scenario)->figures.prices) {
            if (price.used) prices.lines.push_back(figures.usedPrice(price));
        }
        if (!prices.lines.empty()) page.sections.push_back(std::move(prices));
    }
    page.sections.push_back(
        {text(FiguresText::scopeTitleKey), figures.modelScope(compared.environmentShown())});
    // Beside the maker's figures while the life-cycle view is on: its figures, the rules a
    // reader redoes them by, and the published case it was checked against.
    if (auto lifeCycle = figures.lifeCycleSection(compared); !lifeCycle.empty()) {
        Section section{lifeCycle.front(), {lifeCycle.begin() + 1, lifeCycle.end()}};
        for (const char* key : lifeCycleRuleKeys)
            section.lines.push_back(text(key));
        page.sections.push_back(std::move(section));
    }
    // Beside them while the environmental view is on: the preset and the inputs changed from
    // it, each scenario's carbon and waste with their difference, what the view counts and
    // leaves out, and the study it starts from.
    if (auto environment = figures.environmentSection(compared); !environment.empty()) {
        Section section{environment.front(), {environment.begin() + 1, environment.end()}};
        section.lines.push_back(
            text(std::string(EnvironmentPreset::citationKey(compared.environment->preset))));
        page.sections.push_back(std::move(section));
    }
    return page;
}
