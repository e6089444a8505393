#include "calculator/FiguresText.h"

#include <cmath>
#include <cstdio>

#include "calculation/ComparisonExport.h"
#include "calculator/AmountText.h"

std::string FiguresText::decimal(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value + 0.0);
    std::string text = digits;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string FiguresText::filled(std::string format, const std::string& value) {
    if (const auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

std::string FiguresText::saving(const char* savingKey, const char* extraCostKey, double value,
                                const std::optional<double>& percent) const {
    const bool extra = value < 0;
    std::string line = text(extra ? extraCostKey : savingKey) + ": " +
                       AmountText::shown(currency, std::fabs(value));
    if (percent) line += " (" + decimal(std::fabs(*percent), 1) + " %)";
    return line;
}

std::string FiguresText::threeYearSaving(const ScenarioComparison::Savings& savings) const {
    return saving(threeYearSavingKey, threeYearExtraCostKey, savings.threeYear, savings.percent);
}

std::string FiguresText::perProcedureSaving(const ScenarioComparison::Savings& savings) const {
    return saving(perProcedureSavingKey, perProcedureExtraCostKey, savings.perProcedure,
                  savings.percent);
}

std::string FiguresText::breakEven(std::optional<double> casesPerMonth) const {
    return text(breakEvenKey) + ": " +
           (casesPerMonth ? filled(text(breakEvenValueKey), decimal(*casesPerMonth, 1))
                          : text(breakEvenNoneKey));
}

std::vector<std::string> FiguresText::breakEvenLines(const ComparisonExport& compared) const {
    const auto& price = compared.breakEvenSingleUsePrice;
    const auto& procedures = compared.breakEvenProceduresPerRepair;
    return {breakEven(compared.breakEvenCasesPerMonth),
            text(breakEvenPriceKey) + ": " +
                (price ? currency + decimal(*price, 2) : text(breakEvenPriceNoneKey)),
            text(breakEvenMtrKey) + ": " +
                (procedures ? filled(text(breakEvenMtrValueKey), decimal(*procedures, 1))
                            : text(breakEvenMtrNoneKey))};
}

std::string FiguresText::tornadoLabel(const Sensitivity::Bar& bar) const {
    using Figure = ScenarioFigures::Figure;
    if (!bar.figure) return text(sensitivityCasesKey);
    static constexpr std::pair<Figure, const char*> keys[] = {
        {Figure::capital, "Calculator.Tornado.Capital"},
        {Figure::cleaningDigital, "Calculator.Tornado.Cleaning.Digital"},
        {Figure::cleaningFibre, "Calculator.Tornado.Cleaning.Fibre"},
        {Figure::cleaningCompetitor, "Calculator.Tornado.Cleaning.Competitor"},
        {Figure::singleUseVelmora, "Calculator.Tornado.SingleUse"},
        {Figure::singleUseCompetitor, "Calculator.Tornado.SingleUse.Competitor"},
        {Figure::mtrDigital, "Calculator.Tornado.MTR.Digital"},
        {Figure::mtrFibre, "Calculator.Tornado.MTR.Fibre"},
        {Figure::exchangeDigital, "Calculator.Tornado.Exchange.Digital"},
        {Figure::exchangeFibre, "Calculator.Tornado.Exchange.Fibre"},
        {Figure::transactionalDigital, "Calculator.Tornado.Transactional.Digital"},
        {Figure::transactionalFibre, "Calculator.Tornado.Transactional.Fibre"},
    };
    std::string label;
    for (const auto& [figure, key] : keys) {
        if (figure == *bar.figure) label = text(key);
    }
    // A price both scenarios share needs no scenario named.
    if (bar.inCurrent != bar.inFuture) {
        label += " (" +
                 text(bar.inCurrent ? "Calculator.Current.Button" : "Calculator.Future.Button") +
                 ")";
    }
    return label;
}

std::vector<std::string> FiguresText::modelScope() const {
    return {text(scopeCountedKey), text(scopeNotCountedKey)};
}

std::string FiguresText::sensitivityRow(const Sensitivity::Row& row) const {
    const char* factor =
        row.factor == Sensitivity::Factor::mtr ? sensitivityMtrKey : sensitivityCasesKey;
    const std::string sign = row.change < 0 ? "\u2212" : "+";
    return text(factor) + " " + sign + decimal(std::fabs(row.change) * 100, 0) + " %";
}

std::string FiguresText::amount(double value) const {
    const std::string whole = AmountText::shown(currency, std::fabs(value));
    return value <= -1 ? "\u2212" + whole : whole;
}

std::string FiguresText::readAsZero(const std::string& caption,
                                    const std::string& suggestion) const {
    return caption + ": " + filled(text(readAsZeroKey), suggestion);
}

std::string FiguresText::mtrNote(double proceduresPerRepair) const {
    return filled(text(mtrNoteKey), decimal(proceduresPerRepair, 2));
}

std::string FiguresText::zeroPriceNote(const std::string& title) const {
    return filled(text(zeroPriceNoteKey), title);
}

std::string FiguresText::oldCatalogueNote(const std::string& day) const {
    return filled(text(oldCatalogueNoteKey), day);
}

std::string FiguresText::usedPrice(const UsedPrice& price) const {
    const std::string value = ComparisonExport::csvNumber(price.value);
    return price.title + ": " + (value.empty() ? "0" : value) + " (" +
           text(price.edited ? editedKey : catalogueKey) + ")";
}

std::string FiguresText::noSaving(const ComparisonExport::Missing& missing) const {
    using Gap = ComparisonExport::Gap;
    const char* reason = missing.why == Gap::notCalculated ? notCalculatedKey
                         : missing.why == Gap::notFinite
                             ? notFiniteKey
                             : ScenarioValidation::key(missing.why == Gap::cases
                                                           ? ScenarioValidation::Refusal::cases
                                                           : ScenarioValidation::Refusal::shares);
    const char* scenario = missing.tab == CalculationTab::current ? "Calculator.Current.Usage"
                                                                  : "Calculator.Future.Usage";
    return filled(text(noSavingKey), text(scenario) + ": " + text(reason));
}

std::vector<std::string> FiguresText::comparisonLines(const ComparisonExport& compared) const {
    const auto savings = compared.savings();
    if (!savings) return {noSaving(*compared.missing())};
    std::vector<std::string> lines = {threeYearSaving(*savings), perProcedureSaving(*savings)};
    for (auto& line : breakEvenLines(compared))
        lines.push_back(std::move(line));
    return lines;
}
