#include "calculator/ComparedInputs.h"

#include "calculation/PriceDates.h"
#include "calculation/PriceLabel.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/TextKey.h"

namespace {

using Section = ReportAssumptions::Section;

std::string day(const std::string& isoDay, const TextLookup& text) {
    return DateText::localDay(isoDay, text.languageCode()).value_or(isoDay);
}

std::vector<std::string> mix(const ScenarioInputs& inputs, CalculationTab tab,
                             const NumberWriter& numbers, const TextLookup& text) {
    const struct {
        const char* scope;
        const std::string& share;
        bool current;
    } scopes[] = {{TextKey::editInputDigitalQN, inputs.digitalQN, false},
                  {TextKey::editInputFiberZ4S, inputs.fiber, false},
                  {TextKey::editInputSingleUseVelmora, inputs.velmoraStoreSingleUse, false},
                  {TextKey::editInputCompetitor, inputs.compititorReuseable, true},
                  {TextKey::editInputSingleUseCompetitor, inputs.compititorSingleUse, true}};
    std::vector<std::string> lines;
    for (const auto& scope : scopes) {
        // The future mix has the maker's scopes only.
        if (scope.current && tab == CalculationTab::future) continue;
        lines.push_back(text(scope.scope) + ": " +
                        numbers.percent(NumberText::decimalOrZero(scope.share), 0));
    }
    return lines;
}

std::vector<std::string> lifeCycleSettings(const LifeCycleSettings& settings,
                                           const std::string& currency, const NumberWriter& numbers,
                                           const TextLookup& text) {
    return {text(TextKey::calculatorLifeCycleServiceLife) + ": " +
                numbers.count(settings.serviceLifeYears),
            text(TextKey::calculatorLifeCycleContractFee) + ": " +
                (settings.contractFee ? numbers.amount(currency, *settings.contractFee, 2)
                                      : text(TextKey::calculatorLifeCycleContractFeeNotEntered)),
            text(TextKey::calculatorLifeCycleEquipmentCost) + ": " +
                numbers.amount(currency, settings.equipmentCost, 2),
            text(TextKey::calculatorLifeCycleDiscountRate) + ": " +
                numbers.percent(settings.discountRatePercent, 2)};
}

// "label: 50 (catalogue, 11/1/2026)": the value as it was multiplied, its source, and the
// catalogue's date of it.
std::string price(const std::string& label, const UsedPrice& used, const NumberWriter& numbers,
                  const TextLookup& text) {
    std::string source = text(used.modified() ? FiguresText::editedKey
                              : used.matched  ? FiguresText::catalogueKey
                                              : FiguresText::unmatchedPriceKey);
    if (!used.edited && used.priceDate) source += ", " + day(*used.priceDate, text);
    return label + ": " + numbers.decimal(used.value, 15) + " (" + source + ")";
}

Section scenario(const ComparisonExport::Scenario& compared, CalculationTab tab,
                 const std::string& currency, const NumberWriter& numbers, const TextLookup& text) {
    const ScenarioFigures& figures = compared.figures;
    Section section{text(tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                        : TextKey::calculatorFutureUsage),
                    mix(figures.inputs, tab, numbers, text)};
    section.lines.push_back(text(TextKey::calculatorCasesPerMonth) + ": " +
                            numbers.count(figures.inputs.noOfCases));
    section.lines.push_back(
        text(TextKey::calcualtroService) + ": " +
        text(figures.inputs.serviceContract ? TextKey::pDFComparedOn : TextKey::pDFComparedOff));
    if (compared.lifeCycle) {
        for (auto& line : lifeCycleSettings(*compared.lifeCycle, currency, numbers, text))
            section.lines.push_back(std::move(line));
    }
    const auto lookedUp = figures.lookedUp();
    for (size_t i = 0; i < figures.prices.size() && i < lookedUp.size(); ++i) {
        // A price the mix gives no weight (a share of 0) is fetched but not multiplied.
        if (!figures.prices[i].used) continue;
        section.lines.push_back(
            price(PriceLabel::of(lookedUp[i], text), figures.prices[i], numbers, text));
    }
    return section;
}

}  // namespace

std::vector<Section> ComparedInputs::sections(const ComparisonExport& compared,
                                              const FiguresText& figures, const TextLookup& text,
                                              const std::string& lastUpdate) {
    const NumberWriter& numbers = figures.writer();
    Section what{text(titleKey), {}};
    if (!compared.country.empty())
        what.lines.push_back(text(TextKey::workbookCountry) + ": " + compared.country);
    const std::string downloaded =
        DateText::localDayAndTime(lastUpdate, text.languageCode()).value_or(lastUpdate);
    if (const auto date = PriceDates::latest(compared)) {
        std::string catalogue = text(TextKey::pDFComparedPriceDate) + " " + day(*date, text);
        if (!lastUpdate.empty())
            catalogue += " (" + text(TextKey::pDFComparedDownloaded) + " " + downloaded + ")";
        what.lines.push_back(std::move(catalogue));
    } else if (!lastUpdate.empty()) {
        // Prices without dates of their own: the download time is all there is to say.
        what.lines.push_back(text(TextKey::workbookCatalogueLastUpdate) + " " + downloaded);
    }
    std::vector<Section> out = {std::move(what)};
    if (compared.current)
        out.push_back(
            scenario(*compared.current, CalculationTab::current, compared.currency, numbers, text));
    if (compared.future)
        out.push_back(
            scenario(*compared.future, CalculationTab::future, compared.currency, numbers, text));
    return out;
}
