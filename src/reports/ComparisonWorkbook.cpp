#include "reports/ComparisonWorkbook.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "calculation/BreakEven.h"
#include "calculation/ModelScope.h"
#include "calculation/PriceDates.h"
#include "calculation/PriceLabel.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/Sensitivity.h"
#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "platform/NumberText.h"
#include "platform/NumberWriter.h"
#include "platform/TextKey.h"
#include "platform/UnicodeText.h"
#include "reports/EnvironmentSheet.h"
#include "reports/WorkbookCell.h"
#include "reports/WorkbookModule.h"

namespace {

using Figure = ComparisonWorkbook::Figure;
using ModelRow = ComparisonWorkbook::ModelRow;
using LifeCycleRow = ComparisonWorkbook::LifeCycleRow;
using Row = WorkbookContent::Row;
using Column = WorkbookContent::Column;
using FormatIndex = WorkbookContent::FormatIndex;

// Columns: labels, then the current and the future scenario; on Inputs, each scenario's
// figure source and title after them.
constexpr Column labelColumn = 0;
constexpr Column sourceColumn[] = {3, 4};
constexpr Column titleColumn[] = {5, 6};

// Rows of the Inputs sheet.
constexpr Row noteRow = 0;
constexpr Row lastUpdateRow = 1;
constexpr Row currencyRow = 2;
constexpr Row countryRow = 3;
constexpr Row inputsHeaderRow = 4;
constexpr Row digitalShareRow = 5;
constexpr Row fibreShareRow = 6;
constexpr Row singleUseShareRow = 7;
constexpr Row competitorReusableShareRow = 8;
constexpr Row competitorSingleUseShareRow = 9;
constexpr Row casesRow = 10;
constexpr Row contractRow = 11;
constexpr Row monthsRow = 12;
constexpr Row totalsCasesRow = 13;
constexpr Row pricesHeaderRow = 14;
constexpr Row firstPriceRow = 15;
// The model's constants, below the figures.
constexpr Row threeYearMonthsRow = firstPriceRow + ComparisonWorkbook::figureCount + 1;
constexpr Row capitalFactorRow = threeYearMonthsRow + 1;
constexpr double futureCapitalFactor = 0.5;
// Both exchange prices of each of the maker's scopes, with and without the service
// contract: the exchange rows above pick one of them by the switch.
constexpr Row exchangeHeaderRow = capitalFactorRow + 2;

Row exchangeRow(size_t scope, bool contract) {
    return exchangeHeaderRow + 1 + static_cast<Row>(2 * scope) + (contract ? 0 : 1);
}
// The life-cycle view's inputs, below the exchange prices, only while the view is on: each
// reusable scope's whole capital price (digital, fibre, the competitor's), the settings of
// each scenario, then the one discount rate of both.
constexpr Row lifeCycleHeaderRow = exchangeHeaderRow + 6;
constexpr std::size_t reusableScopeCount = 3;

Row lifeCycleCapitalRow(size_t scope) {
    return lifeCycleHeaderRow + 1 + static_cast<Row>(scope);
}

constexpr Row serviceLifeRow = lifeCycleHeaderRow + 1 + reusableScopeCount;
constexpr Row contractFeeRow = serviceLifeRow + 1;
constexpr Row equipmentCostRow = contractFeeRow + 1;
constexpr Row discountRateRow = equipmentCostRow + 1;

constexpr double monthsInThreeYears = ScenarioComparison::monthsInThreeYears;

Column scenarioColumn(CalculationTab tab) {
    return tab == CalculationTab::current ? 1 : 2;
}

size_t side(CalculationTab tab) {
    return tab == CalculationTab::current ? 0 : 1;
}

std::string columnLetter(Column column) {
    return WorkbookCell::column(column);
}

std::string cellName(Row row, Column column) {
    return WorkbookCell::name(row, column);
}

Row priceRow(Figure figure) {
    return firstPriceRow + static_cast<Row>(figure);
}

std::string formulaText(const std::string& text) {
    return WorkbookCell::quoted(text);
}

// A figure as a cell stores it: one that is not finite is stored as the 0 the screen shows.
double shown(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// A capital price's yearly charge over `life` years at `rate` percent, as LifeCycle reckons it.
// A spreadsheet has no expm1 or log1p: below a rate of 0.001 % the annuity factor's series,
// 1/life·(1 + (life+1)·r/2 + (life²−1)·r²/12), stands in for P·r/(1 − (1+r)^−life), whose
// subtraction would lose the digits of a tiny r; each side is then exact to 1e-11.
std::string annualCapital(const std::string& price, const std::string& life,
                          const std::string& rate) {
    const std::string r = "(" + rate + "/100)";
    return "IF(" + rate + "=0," + price + "/" + life + ",IF(" + r + "<1E-5," + price + "/" + life +
           "*(1+(" + life + "+1)*" + r + "/2+(" + life + "^2-1)*" + r + "^2/12)," + price + "*" +
           r + "/(1-(1+" + r + ")^(-" + life + "))))";
}

// What each scenario column shows, as the calculator computes it.
struct ScenarioColumn {
    CalculationTab tab = CalculationTab::current;
    // The figures, when the scenario has been calculated; else no prices and zero shares.
    ScenarioFigures figures;
    bool calculated = false;
    // Whether the calculator would run it: cases above 0 and the shares adding up to 100.
    bool accepted = false;
    ScenarioFigures::Annual year;
    ScenarioCost cost;

    ScenarioColumn(CalculationTab tab, const std::optional<ComparisonExport::Scenario>& scenario,
                   std::int64_t sharedCases)
        : tab(tab), calculated(scenario.has_value()) {
        figures.tab = tab;
        if (scenario) {
            figures = scenario->figures;
            lifeCycle = scenario->lifeCycle;
            if (lifeCycle) lifeCycleCost = scenario->lifeCycleCost();
        }
        // Each cost per procedure at the count its own calculation used; a scenario not
        // calculated shows the shared one.
        if (!scenario) figures.inputs.noOfCases = sharedCases;
        refusal = ScenarioValidation::refusal(tab, figures.inputs);
        accepted = !refusal;
        if (accepted) {
            const double annualCases =
                static_cast<double>(figures.inputs.noOfCases) * figures.monthsInYear;
            year = figures.annual(annualCases);
            cost = figures.cost(annualCases);
        }
    }

    // Why the calculator would refuse the scenario's inputs, as the check cell says it.
    std::optional<ScenarioValidation::Refusal> refusal;
    // The life-cycle view's settings, while the view is on.
    std::optional<LifeCycleSettings> lifeCycle;
    // The view's cost or why it has none; none while the view is off or the figures lack the
    // view's prices (a report saved before they were kept): then the sheets have no inputs or
    // formulas of the view for the scenario.
    std::optional<ComparisonExport::Scenario::LifeCycleResult> lifeCycleCost;

    // The Life cycle sheet's value of a row, as the calculator computes it; zeros when it
    // refuses.
    double stored(LifeCycleRow row) const {
        if (!lifeCycleCost || !*lifeCycleCost) return 0;
        const LifeCycleCost& cost = **lifeCycleCost;
        switch (row) {
            case LifeCycleRow::procedures:
                return static_cast<double>(figures.inputs.noOfCases) * figures.monthsInYear;
            case LifeCycleRow::capitalPerYear:
                return cost.yearly.capital;
            case LifeCycleRow::contractPerYear:
                return cost.yearly.contract;
            case LifeCycleRow::equipmentPerYear:
                return cost.yearly.reprocessingEquipment;
            case LifeCycleRow::perUsePerYear:
                return cost.yearly.perUse;
            case LifeCycleRow::capitalPerProcedure:
                return cost.perProcedure.capital;
            case LifeCycleRow::contractPerProcedure:
                return cost.perProcedure.contract;
            case LifeCycleRow::equipmentPerProcedure:
                return cost.perProcedure.reprocessingEquipment;
            case LifeCycleRow::perUsePerProcedure:
                return cost.perProcedure.perUse;
            case LifeCycleRow::costPerProcedure:
                return cost.costPerProcedure;
            case LifeCycleRow::yearlyCost:
                return cost.yearlyCost;
            case LifeCycleRow::threeYearCost:
                return cost.threeYearCost;
            default:
                return 0;
        }
    }

    std::vector<const std::string*> shareTexts() const {
        const ScenarioInputs& in = figures.inputs;
        if (tab == CalculationTab::future)
            return {&in.digitalQN, &in.fiber, &in.velmoraStoreSingleUse};
        return {&in.digitalQN, &in.fiber, &in.velmoraStoreSingleUse, &in.compititorReuseable,
                &in.compititorSingleUse};
    }

    // The Inputs sheet's value of a figure: none for the future competitor's single use.
    std::optional<double> figure(Figure which) const {
        const bool future = tab == CalculationTab::future;
        if (future && which == Figure::singleUseCompetitor) return std::nullopt;
        // The future run halves its sum; the sheet shows the sum and the model halves it.
        if (future && which == Figure::capital) return figures.capital / futureCapitalFactor;
        return figures.figure(which);
    }

    // Whether both exchange prices of each scope are known, so that the switch can pick.
    bool switchable() const { return figures.otherExchange.size() == 2; }
    // An exchange price of a scope (0 digital, 1 fibre) at one position of the switch, as
    // looked up; only when switchable.
    UsedPrice exchangePrice(size_t scope, bool contract) const {
        if (contract != figures.inputs.serviceContract) return figures.otherExchange[scope];
        const UsedPrice* used = price(scope == 0 ? Figure::exchangeDigital : Figure::exchangeFibre);
        UsedPrice out = used ? *used : UsedPrice{};
        out.value = figures.exchange[scope];
        return out;
    }

    // The price as the run listed it (title and origin): the run lists every figure of the
    // table in its order, the future run without the competitor's single use.
    const UsedPrice* price(Figure which) const {
        size_t at = static_cast<size_t>(which);
        const bool future = tab == CalculationTab::future;
        if (future && which == Figure::singleUseCompetitor) return nullptr;
        if (future && at > static_cast<size_t>(Figure::singleUseCompetitor)) --at;
        const size_t listed = ComparisonWorkbook::figureCount - (future ? 1 : 0);
        if (figures.prices.size() != listed) return nullptr;
        return &figures.prices[at];
    }

    double stored(ModelRow row) const {
        if (!accepted) return 0;
        switch (row) {
            case ModelRow::annualCases:
                return year.cases;
            case ModelRow::annualCapital:
                return shown(year.capital);
            case ModelRow::annualCleaning:
                return shown(year.cleaning);
            case ModelRow::annualSingleUse:
                return shown(year.singleUse);
            case ModelRow::digitalExchanges:
                return shown(year.digitalExchanges);
            case ModelRow::fibreExchanges:
                return shown(year.fibreExchanges);
            case ModelRow::exchangeCost:
                return shown(year.exchangeCost);
            case ModelRow::transactionalCost:
                return shown(year.transactionalCost);
            case ModelRow::avgCapital:
                return shown(cost.avgCapital);
            case ModelRow::avgCleaningCost:
                return shown(cost.avgCleaningCost);
            case ModelRow::avgSingleUse:
                return shown(cost.avgSingleUse);
            case ModelRow::avgServiceCost:
                return shown(cost.avgServiceCost);
            case ModelRow::avgTransactionalCost:
                return shown(year.transactionalCost / year.cases);
            case ModelRow::avgCPP:
                return shown(cost.avgCPP);
            case ModelRow::costPerProcedure:
                return ScenarioComparison::truncatedCPP(cost.avgCPP);
            default:
                return 0;
        }
    }
};

// The cells of one worksheet, in the order they are written.
class Sheet final {
public:
    explicit Sheet(WorkbookContent::Sheet& sheet) : sheet(sheet) {}

    void text(Row row, Column column, const std::string& value,
              std::optional<FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, value, format});
    }
    void number(Row row, Column column, double value,
                std::optional<FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, value, format});
    }
    void boolean(Row row, Column column, bool value,
                 std::optional<FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, value, format});
    }
    void formula(Row row, Column column, const std::string& formula, double result,
                 std::optional<FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, WorkbookContent::Formula{formula, result}, format});
    }
    void textFormula(Row row, Column column, const std::string& formula, const std::string& result,
                     std::optional<FormatIndex> format = std::nullopt) {
        sheet.cells.push_back({row, column, WorkbookContent::Formula{formula, result}, format});
    }
    void width(Column first, Column last, double characters) {
        sheet.widths.push_back({first, last, characters});
    }

private:
    WorkbookContent::Sheet& sheet;
};

struct Formats {
    // A currency text is a few characters ("€", "CHF", "A$"); a report may carry any.
    static constexpr std::size_t maxCurrencyBytes = 32;

    FormatIndex heading;
    FormatIndex note;
    // Any other text: wrapped within its column.
    FormatIndex text;
    FormatIndex amount;
    FormatIndex number;
    FormatIndex percent;
    FormatIndex change;
    FormatIndex editableAmount;
    FormatIndex editableNumber;
    FormatIndex editableWhole;
    FormatIndex editableFlag;
    // A switch that is not offered for change, shown as the editable one is.
    FormatIndex flag;
    // Made only for the life-cycle view, so that a workbook without it keeps its styles.
    FormatIndex editablePercent;

    Formats(WorkbookContent& book, const std::string& currency, bool lifeCycle,
            const std::string& trueText, const std::string& falseText) {
        // The currency before the figure, as the calculator shows amounts: quoted, so
        // without the quotation mark that would end the quote and the controls that no XML
        // holds, and short enough that the whole format fits the 127 bytes the workbook
        // writer keeps (a cut format loses its closing quote and the file its sense).
        std::string symbol = UnicodeText::withoutControls(currency);
        std::erase(symbol, '"');
        symbol = UnicodeText::prefix(symbol, maxCurrencyBytes);
        const std::string amountFormat = symbol.empty() ? "#,##0.00" : "\"" + symbol + "\"#,##0.00";
        heading = make(book, "", false);
        book.formats[heading].bold = true;
        book.formats[heading].wrap = true;
        note = make(book, "", false);
        book.formats[note].italic = true;
        book.formats[note].wrap = true;
        amount = make(book, amountFormat, false);
        number = make(book, "#,##0.####", false);
        percent = make(book, "0.00\" %\"", false);
        change = make(book, "+0%;-0%;0%", false);
        editableAmount = make(book, amountFormat, true);
        editableNumber = make(book, "#,##0.####", true);
        editableWhole = make(book, "0", true);
        // A switch reads as the language's TRUE or FALSE in either column, whether the
        // reader shows a formatted truth value as a number (LibreOffice: "1") or as its own
        // language's word.
        const std::string flagFormat =
            quotedText(trueText) + ";" + quotedText(trueText) + ";" + quotedText(falseText);
        editableFlag = make(book, flagFormat, true);
        flag = make(book, flagFormat, false);
        editablePercent = lifeCycle ? make(book, "0.00\" %\"", true) : percent;
        text = make(book, "", false);
        book.formats[text].wrap = true;
    }

    // A text shown as it is by a number format: quoted, without the quotation mark that would
    // end the quote.
    static std::string quotedText(std::string text) {
        text = UnicodeText::withoutControls(text);
        std::erase(text, '"');
        return "\"" + text + "\"";
    }

    // The fill and the unlocked flag mark what a reader may change.
    static FormatIndex make(WorkbookContent& book, const std::string& numberFormat, bool editable) {
        WorkbookContent::Format format;
        format.numberFormat = numberFormat;
        if (editable) {
            format.fill = 0xFFF2CC;
            format.border = 0xBF9000;
            format.unlocked = true;
        }
        book.formats.push_back(std::move(format));
        return book.formats.size() - 1;
    }
};

class Writer final {
public:
    Writer(const ComparisonExport& comparison, const std::string& lastUpdate,
           const TextLookup& text)
        : comparison(comparison),
          // Written anew in the language's form, 24-hour where it counts so; a text of another
          // form is shown as it is.
          lastUpdate(
              DateText::localDayAndTime(lastUpdate, text.languageCode()).value_or(lastUpdate)),
          text(text),
          formats(content, comparison.currency, comparison.lifeCycleShown(),
                  text(TextKey::workbookTrue), text(TextKey::workbookFalse)),
          columns{ScenarioColumn(CalculationTab::current, comparison.current,
                                 comparison.comparison.noOfcasesPerMonth),
                  ScenarioColumn(CalculationTab::future, comparison.future,
                                 comparison.comparison.noOfcasesPerMonth)} {}

    WorkbookContent written() && {
        const std::string inputsName = text(TextKey::workbookSheetInputs);
        content.sheets = {{inputsName, {}, {}},
                          {text(TextKey::workbookSheetModel), {}, {}},
                          {text(TextKey::workbookSheetSensitivity), {}, {}}};
        const bool lifeCycle = comparison.lifeCycleShown();
        if (lifeCycle) content.sheets.push_back({text(TextKey::workbookSheetLifeCycle), {}, {}});
        if (comparison.environmentShown())
            content.sheets.push_back({text(TextKey::workbookSheetEnvironment), {}, {}});
        // Formulas name the Inputs sheet quoted, as any sheet name may be.
        std::string quoted = "'";
        for (const char c : inputsName) {
            if (c == '\'') quoted += '\'';
            quoted += c;
        }
        inputsPrefix = quoted + "'!";
        Sheet inputsSheet(content.sheets[0]);
        writeInputs(inputsSheet);
        Sheet modelSheet(content.sheets[1]);
        writeModel(modelSheet);
        Sheet sensitivitySheet(content.sheets[2]);
        writeSensitivity(sensitivitySheet);
        if (lifeCycle) {
            Sheet lifeCycleSheet(content.sheets[3]);
            writeLifeCycle(lifeCycleSheet);
        }
        if (comparison.environmentShown()) writeEnvironment(content.sheets.back());
        // Printed for a committee's pack: each sheet one landscape page wide, its headings on
        // every page, the catalogue's date and the page number at the foot.
        const WorkbookContent::RowRange headings[] = {
            {0, inputsHeaderRow}, {0, 0}, {0, 1}, {0, 0}, {0, 0}};
        for (std::size_t index = 0; index < content.sheets.size(); ++index) {
            wrapTexts(content.sheets[index]);
            WorkbookContent::PageSetup& page = content.sheets[index].page;
            page.paper = WorkbookContent::Paper::a4;
            page.landscape = true;
            page.onePageWide = true;
            page.repeatedRows = headings[index];
            page.footer = (comparison.country.empty() ? "" : comparison.country + " · ") +
                          text(TextKey::workbookCatalogueLastUpdate) + " " + lastUpdate;
            page.pageNumbers = true;
        }
        return std::move(content);
    }

private:
    // A text left to overflow its column widens the printed page by its length (and shrinks
    // the whole page to fit): each one wraps in its column instead, its row made as tall as
    // its lines, counted at a character of the column's width each.
    void wrapTexts(WorkbookContent::Sheet& sheet) const {
        constexpr double lineHeight = 15;  // points, for the default 11-point text
        constexpr double defaultWidth = 8.43;
        std::map<Row, int> lines;
        for (WorkbookContent::Cell& cell : sheet.cells) {
            const auto* formula = std::get_if<WorkbookContent::Formula>(&cell.value);
            const std::string* text = std::get_if<std::string>(&cell.value);
            if (!text && formula) text = std::get_if<std::string>(&formula->result);
            if (!text) continue;
            if (!cell.format) cell.format = formats.text;
            double width = defaultWidth;
            for (const auto& column : sheet.widths) {
                if (cell.column >= column.first && cell.column <= column.last)
                    width = column.characters;
            }
            // Code points, not bytes: a UTF-8 continuation byte starts no character.
            const auto characters = std::count_if(text->begin(), text->end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            // Words break at spaces, so a line holds less than the column's width.
            const int needed = std::max(1, int(std::ceil(double(characters) / (0.85 * width))));
            lines[cell.row] = std::max(lines[cell.row], needed);
        }
        for (const auto& [row, count] : lines) {
            if (count > 1) sheet.heights.push_back({row, count * lineHeight});
        }
    }

    std::string scenarioHeading(CalculationTab tab) const {
        return text(tab == CalculationTab::current ? TextKey::calculatorCurrentUsage
                                                   : TextKey::calculatorFutureUsage);
    }

    void writeScenarioHeadings(Sheet& sheet, Row row) const {
        for (const auto& column : columns)
            sheet.text(row, scenarioColumn(column.tab), scenarioHeading(column.tab),
                       formats.heading);
    }

    void writeInputs(Sheet& sheet) {
        // Narrow enough to print on a landscape page at a readable size: the long texts
        // (labels, sources, the titles the figures were looked up by) wrap.
        sheet.width(0, 0, 40);
        sheet.width(1, 2, 13);
        sheet.width(3, 4, 14);
        sheet.width(5, 6, 26);
        sheet.text(noteRow, labelColumn, text(TextKey::workbookInputsNote), formats.note);
        sheet.text(lastUpdateRow, labelColumn, text(TextKey::workbookCatalogueLastUpdate));
        sheet.text(lastUpdateRow, 1, lastUpdate);
        // Beside the download time, the date the catalogue gives its prices.
        if (const auto date = PriceDates::latest(comparison)) {
            sheet.text(lastUpdateRow, 2, text(TextKey::workbookCataloguePriceDate));
            sheet.text(lastUpdateRow, 3,
                       DateText::localDay(*date, text.languageCode()).value_or(*date));
        }
        sheet.text(currencyRow, labelColumn, text(TextKey::workbookCurrency));
        sheet.text(currencyRow, 1, comparison.currency);
        sheet.text(countryRow, labelColumn, text(TextKey::workbookCountry));
        sheet.text(countryRow, 1, comparison.country);
        writeScenarioHeadings(sheet, inputsHeaderRow);

        const std::string percent = " (%)";
        const std::pair<Row, const char*> shareLabels[] = {
            {digitalShareRow, TextKey::editInputDigitalQN},
            {fibreShareRow, TextKey::editInputFiberZ4S},
            {singleUseShareRow, TextKey::editInputSingleUseVelmora},
            {competitorReusableShareRow, TextKey::editInputCompetitor},
            {competitorSingleUseShareRow, TextKey::editInputSingleUseCompetitor}};
        for (const auto& [row, key] : shareLabels)
            sheet.text(row, labelColumn, text(key) + percent);
        for (const auto& column : columns) {
            const Column at = scenarioColumn(column.tab);
            const ScenarioInputs& in = column.figures.inputs;
            std::vector<std::pair<Row, const std::string*>> shares = {
                {digitalShareRow, &in.digitalQN},
                {fibreShareRow, &in.fiber},
                {singleUseShareRow, &in.velmoraStoreSingleUse}};
            if (column.tab == CalculationTab::current) {
                shares.push_back({competitorReusableShareRow, &in.compititorReuseable});
                shares.push_back({competitorSingleUseShareRow, &in.compititorSingleUse});
            }
            for (const auto& [row, share] : shares)
                sheet.number(row, at, NumberText::decimalOrZero(*share), formats.editableWhole);
            // Offered for change only where a formula reads it: with both exchange prices.
            sheet.boolean(contractRow, at, in.serviceContract,
                          column.switchable() ? formats.editableFlag : formats.flag);
        }
        sheet.text(casesRow, labelColumn, text(TextKey::calculatorCasesPerMonth));
        for (const auto& column : columns) {
            sheet.number(casesRow, scenarioColumn(column.tab),
                         static_cast<double>(column.figures.inputs.noOfCases),
                         formats.editableWhole);
        }
        // The three-year totals take the count of the later calculation of either tab.
        sheet.text(totalsCasesRow, labelColumn,
                   text(TextKey::workbookModelThreeYearTotal) + ": " +
                       text(TextKey::calculatorCasesPerMonth));
        sheet.number(totalsCasesRow, 1,
                     static_cast<double>(comparison.comparison.noOfcasesPerMonth),
                     formats.editableWhole);
        sheet.text(contractRow, labelColumn, text(TextKey::workbookServiceContract));
        sheet.text(monthsRow, labelColumn, text(TextKey::workbookMonthsPerYear));
        sheet.number(monthsRow, 1, columns[0].figures.monthsInYear);

        sheet.text(pricesHeaderRow, labelColumn, text(TextKey::pDFAssumptionsTitle),
                   formats.heading);
        writePriceHeadings(sheet, pricesHeaderRow);
        for (size_t i = 0; i < ComparisonWorkbook::figureCount; ++i) {
            const auto figure = static_cast<Figure>(i);
            sheet.text(priceRow(figure), labelColumn, figureLabel(figure));
            for (const auto& column : columns) {
                const auto value = column.figure(figure);
                if (!value) continue;
                const bool count = figure == Figure::mtrDigital || figure == Figure::mtrFibre;
                // The future mix has no competitor's scopes: its cleaning price is listed as
                // looked up, but no formula reads it, so it is not offered for change.
                const bool read =
                    !(column.tab == CalculationTab::future && figure == Figure::cleaningCompetitor);
                const bool exchange =
                    figure == Figure::exchangeDigital || figure == Figure::exchangeFibre;
                const Column at = scenarioColumn(column.tab);
                if (exchange && column.switchable()) {
                    // The price the switch picks from the two below.
                    const size_t scope = figure == Figure::exchangeDigital ? 0 : 1;
                    sheet.formula(priceRow(figure), at,
                                  "=IF(" + cellName(contractRow, at) + "," +
                                      cellName(exchangeRow(scope, true), at) + "," +
                                      cellName(exchangeRow(scope, false), at) + ")",
                                  shown(*value), formats.amount);
                } else {
                    sheet.number(priceRow(figure), at, shown(*value),
                                 !read   ? formats.amount
                                 : count ? formats.editableNumber
                                         : formats.editableAmount);
                }
                if (const UsedPrice* price = column.price(figure))
                    writeOrigin(sheet, priceRow(figure), column.tab, *price);
            }
        }
        sheet.text(threeYearMonthsRow, labelColumn, text(TextKey::workbookMonthsInThreeYears));
        sheet.number(threeYearMonthsRow, 1, monthsInThreeYears);
        sheet.text(capitalFactorRow, labelColumn, text(TextKey::workbookFutureCapitalFactor));
        sheet.number(capitalFactorRow, scenarioColumn(CalculationTab::future), futureCapitalFactor);
        writeExchangePrices(sheet);
        if (comparison.lifeCycleShown()) writeLifeCycleInputs(sheet);
    }

    // Each scenario's heading over its values, then over its figures' source and title.
    void writePriceHeadings(Sheet& sheet, Row row) const {
        writeScenarioHeadings(sheet, row);
        for (const auto& column : columns) {
            const std::string heading = scenarioHeading(column.tab) + ": ";
            sheet.text(row, sourceColumn[side(column.tab)], heading + text(TextKey::workbookSource),
                       formats.heading);
            sheet.text(row, titleColumn[side(column.tab)], heading + text(TextKey::workbookTitle),
                       formats.heading);
        }
    }

    void writeLifeCycleInputs(Sheet& sheet) const {
        sheet.text(lifeCycleHeaderRow, labelColumn, text(TextKey::calculatorLifeCycleTitle),
                   formats.heading);
        writePriceHeadings(sheet, lifeCycleHeaderRow);
        const char* scopes[] = {TextKey::editInputDigitalQN, TextKey::editInputFiberZ4S,
                                TextKey::editInputCompetitor};
        for (size_t scope = 0; scope < reusableScopeCount; ++scope) {
            sheet.text(lifeCycleCapitalRow(scope), labelColumn,
                       text(scopes[scope]) + ": " + text(TextKey::workbookLifeCycleCapital));
        }
        sheet.text(serviceLifeRow, labelColumn, text(TextKey::calculatorLifeCycleServiceLife));
        sheet.text(contractFeeRow, labelColumn, text(TextKey::calculatorLifeCycleContractFee));
        sheet.text(equipmentCostRow, labelColumn, text(TextKey::calculatorLifeCycleEquipmentCost));
        sheet.text(discountRateRow, labelColumn, text(TextKey::calculatorLifeCycleDiscountRate));
        const ScenarioColumn* rated = nullptr;
        for (const auto& column : columns) {
            if (!column.lifeCycleCost) continue;
            if (!rated) rated = &column;
            const Column at = scenarioColumn(column.tab);
            // The future mix has no competitor's scopes, so no capital of its reusable one.
            const size_t scopeCount =
                column.tab == CalculationTab::future ? reusableScopeCount - 1 : reusableScopeCount;
            for (size_t scope = 0; scope < scopeCount; ++scope) {
                const UsedPrice& price = column.figures.lifeCyclePrices[scope];
                sheet.number(lifeCycleCapitalRow(scope), at, shown(price.value),
                             formats.editableAmount);
                writeOrigin(sheet, lifeCycleCapitalRow(scope), column.tab, price);
            }
            const LifeCycleSettings& settings = *column.lifeCycle;
            sheet.number(serviceLifeRow, at, static_cast<double>(settings.serviceLifeYears),
                         formats.editableWhole);
            if (settings.contractFee) {
                sheet.number(contractFeeRow, at, shown(*settings.contractFee),
                             formats.editableAmount);
            } else {
                // Left blank for the reader's own fee; until then none is counted.
                sheet.text(contractFeeRow, at, "", formats.editableAmount);
                sheet.text(contractFeeRow, sourceColumn[side(column.tab)],
                           text(TextKey::calculatorLifeCycleContractFeeNotEntered));
            }
            sheet.number(equipmentCostRow, at, shown(settings.equipmentCost),
                         formats.editableAmount);
        }
        // One rate for both scenarios, as the calculator keeps it.
        if (rated) {
            sheet.number(discountRateRow, scenarioColumn(CalculationTab::current),
                         shown(rated->lifeCycle->discountRatePercent), formats.editablePercent);
        }
    }

    void writeOrigin(Sheet& sheet, Row row, CalculationTab tab, const UsedPrice& price) const {
        sheet.text(row, sourceColumn[side(tab)],
                   text(price.modified() ? TextKey::pDFAssumptionsEdited
                        : price.matched  ? TextKey::pDFAssumptionsCatalogue
                                         : TextKey::calculatorNoteUnmatchedPrice));
        sheet.text(row, titleColumn[side(tab)], price.title);
    }

    void writeExchangePrices(Sheet& sheet) const {
        sheet.text(exchangeHeaderRow, labelColumn, text(TextKey::workbookExchangeTitle),
                   formats.heading);
        writeScenarioHeadings(sheet, exchangeHeaderRow);
        const char* scopes[] = {TextKey::editInputDigitalQN, TextKey::editInputFiberZ4S};
        for (size_t scope = 0; scope < 2; ++scope) {
            for (const bool contract : {true, false}) {
                const Row row = exchangeRow(scope, contract);
                sheet.text(row, labelColumn,
                           text(scopes[scope]) + ": " + text(TextKey::workbookFigureExchange) +
                               ", " +
                               text(contract ? TextKey::workbookExchangeWithContract
                                             : TextKey::workbookExchangeWithoutContract));
                for (const auto& column : columns) {
                    if (!column.switchable()) continue;
                    const UsedPrice price = column.exchangePrice(scope, contract);
                    sheet.number(row, scenarioColumn(column.tab), shown(price.value),
                                 formats.editableAmount);
                    writeOrigin(sheet, row, column.tab, price);
                }
            }
        }
    }

    // The model's constants, as formulas name them.
    std::string threeYearMonths() const {
        return inputsPrefix + "$B$" + std::to_string(threeYearMonthsRow + 1);
    }
    std::string capitalFactor() const {
        return inputsPrefix + "$" + columnLetter(scenarioColumn(CalculationTab::future)) + "$" +
               std::to_string(capitalFactorRow + 1);
    }

    std::string figureLabel(Figure figure) const { return PriceLabel::of(figure, text); }

    // A cell of the Inputs sheet, as a formula names it.
    std::string input(Row row, Column column) const { return inputsPrefix + cellName(row, column); }
    std::string input(Figure figure, CalculationTab tab) const {
        return input(priceRow(figure), scenarioColumn(tab));
    }
    // The cases per month a scenario's cost is worked at, and those of the totals.
    std::string casesPerMonth(CalculationTab tab) const {
        return inputsPrefix + "$" + columnLetter(scenarioColumn(tab)) + "$" +
               std::to_string(casesRow + 1);
    }
    std::string totalsCasesPerMonth() const {
        return inputsPrefix + "$B$" + std::to_string(totalsCasesRow + 1);
    }

    void writeModel(Sheet& sheet) {
        sheet.width(0, 0, 58);
        sheet.width(1, 2, 18);
        sheet.text(0, labelColumn, text(TextKey::workbookModelNote), formats.note);
        writeScenarioHeadings(sheet, 0);
        const std::pair<ModelRow, const char*> labels[] = {
            {ModelRow::check, TextKey::workbookModelCheck},
            {ModelRow::annualCases, TextKey::workbookModelAnnualCases},
            {ModelRow::annualCapital, TextKey::workbookModelAnnualCapital},
            {ModelRow::annualCleaning, TextKey::workbookModelAnnualCleaning},
            {ModelRow::annualSingleUse, TextKey::workbookModelAnnualSingleUse},
            {ModelRow::digitalExchanges, TextKey::workbookModelDigitalExchanges},
            {ModelRow::fibreExchanges, TextKey::workbookModelFibreExchanges},
            {ModelRow::exchangeCost, TextKey::workbookModelExchangeCost},
            {ModelRow::transactionalCost, TextKey::workbookModelTransactionalCost},
            {ModelRow::avgCapital, TextKey::calcualtroCapital},
            {ModelRow::avgCleaningCost, TextKey::calcualtroCleaningAndReprocessing},
            {ModelRow::avgSingleUse, TextKey::calcualtroSingleUse},
            {ModelRow::avgServiceCost, TextKey::calcualtroService},
            {ModelRow::avgTransactionalCost, TextKey::workbookModelTransactionalPerProcedure},
            {ModelRow::avgCPP, TextKey::calcualtroAVGTotalCPP},
            {ModelRow::costPerProcedure, TextKey::calculatorCostPerProcedure},
            {ModelRow::threeYearTotal, TextKey::workbookModelThreeYearTotal},
            {ModelRow::savingPerProcedure, TextKey::calculatorFiguresSavingPerProcedure},
            {ModelRow::savingThreeYears, TextKey::calculatorFiguresSavingThreeYears},
            {ModelRow::savingPercent, TextKey::workbookModelSavingPercent},
            {ModelRow::futureFormNote, TextKey::workbookModelNoteFutureForm}};
        for (const auto& [row, key] : labels)
            sheet.text(static_cast<Row>(row), labelColumn, text(key));
        const bool fixedExchange = std::any_of(columns.begin(), columns.end(), [](const auto& c) {
            return c.calculated && !c.switchable();
        });
        if (fixedExchange) {
            sheet.text(static_cast<Row>(ModelRow::exchangeFixedNote), labelColumn,
                       text(TextKey::workbookModelNoteExchangeFixed), formats.note);
        }
        // What the figures above count and how, as the report's assumptions page says it.
        Row row = static_cast<Row>(ModelRow::exchangeFixedNote) + 2;
        sheet.text(row++, labelColumn, text(ModelScope::titleKey));
        for (const auto& line : ModelScope::lines(text, comparison.environmentShown()))
            sheet.text(row++, labelColumn, line);
        for (const auto& column : columns)
            writeScenarioModel(sheet, column);
        writeSavings(sheet);
        if (const auto favours = lifeCycleFavours()) {
            sheet.text(static_cast<Row>(ModelRow::lifeCycleFavours), labelColumn, *favours);
        }
    }

    // Which view favours the proposal, once the maker's comparison has a saving and both
    // scenarios a life-cycle cost, in the texts' language.
    std::optional<std::string> lifeCycleFavours() const {
        const auto savings = comparison.lifeCycleSavings();
        if (!savings) return std::nullopt;
        return LifeCycle::favours(text, NumberWriter(text.languageCode()), comparison.currency,
                                  savings->first, savings->second);
    }

    // The Environment sheet (EnvironmentSheet), its formulas reading the shares and cases here.
    void writeEnvironment(WorkbookContent::Sheet& sheet) const {
        EnvironmentSheet::Links links;
        links.shares[0] = {input(digitalShareRow, 1), input(fibreShareRow, 1),
                           input(competitorReusableShareRow, 1), input(singleUseShareRow, 1),
                           input(competitorSingleUseShareRow, 1)};
        links.shares[1] = {input(digitalShareRow, 2), input(fibreShareRow, 2), "",
                           input(singleUseShareRow, 2), ""};
        links.casesPerMonth = {casesPerMonth(CalculationTab::current),
                               casesPerMonth(CalculationTab::future)};
        links.monthsInYear = inputsPrefix + "$B$" + std::to_string(monthsRow + 1);
        EnvironmentSheet::write(
            comparison, text, links,
            {formats.heading, formats.note, formats.number, formats.editableNumber}, sheet);
    }

    void writeLifeCycle(Sheet& sheet) {
        sheet.width(0, 0, 58);
        sheet.width(1, 2, 18);
        sheet.text(0, labelColumn, text(TextKey::calculatorLifeCycleTitle), formats.heading);
        writeScenarioHeadings(sheet, 0);
        const std::pair<LifeCycleRow, const char*> labels[] = {
            {LifeCycleRow::check, TextKey::workbookModelCheck},
            {LifeCycleRow::procedures, TextKey::workbookModelAnnualCases},
            {LifeCycleRow::capitalPerYear, TextKey::calculatorLifeCyclePartCapital},
            {LifeCycleRow::contractPerYear, TextKey::calculatorLifeCyclePartContract},
            {LifeCycleRow::equipmentPerYear, TextKey::calculatorLifeCyclePartReprocessingEquipment},
            {LifeCycleRow::perUsePerYear, TextKey::calculatorLifeCyclePartPerUse},
            {LifeCycleRow::capitalPerProcedure, TextKey::calculatorLifeCyclePartCapital},
            {LifeCycleRow::contractPerProcedure, TextKey::calculatorLifeCyclePartContract},
            {LifeCycleRow::equipmentPerProcedure,
             TextKey::calculatorLifeCyclePartReprocessingEquipment},
            {LifeCycleRow::perUsePerProcedure, TextKey::calculatorLifeCyclePartPerUse},
            {LifeCycleRow::costPerProcedure, TextKey::calculatorLifeCycleCostPerProcedure},
            {LifeCycleRow::yearlyCost, TextKey::calculatorLifeCycleYearlyCost},
            {LifeCycleRow::threeYearCost, TextKey::calculatorLifeCycleThreeYearCost}};
        for (const auto& [row, key] : labels)
            sheet.text(static_cast<Row>(row), labelColumn, text(key));
        sheet.text(static_cast<Row>(LifeCycleRow::perYearHeading), labelColumn,
                   text(TextKey::workbookLifeCyclePerYear), formats.heading);
        sheet.text(static_cast<Row>(LifeCycleRow::perProcedureHeading), labelColumn,
                   text(TextKey::workbookLifeCyclePerProcedure), formats.heading);
        for (const auto& column : columns)
            writeScenarioLifeCycle(sheet, column);
        if (const auto favours = lifeCycleFavours())
            sheet.text(static_cast<Row>(LifeCycleRow::favours), labelColumn, *favours);
        Row row = static_cast<Row>(LifeCycleRow::firstRule);
        for (const char* rule :
             {TextKey::calculatorLifeCycleRuleCapital, TextKey::calculatorLifeCycleRuleFixed,
              TextKey::calculatorLifeCycleRulePerUse, TextKey::calculatorLifeCycleRuleBudget}) {
            sheet.text(row++, labelColumn, text(rule), formats.note);
        }
    }

    // One scenario's life-cycle cost as LifeCycle::cost works it, term by term in its order
    // so that a recalculation gives the calculator's figure to the last digit.
    void writeScenarioLifeCycle(Sheet& sheet, const ScenarioColumn& column) {
        const CalculationTab tab = column.tab;
        const Column at = scenarioColumn(tab);
        const auto checkRow = static_cast<Row>(LifeCycleRow::check);
        if (!column.lifeCycleCost) {
            // No prices of the view to work from: the check says so, as the calculator does.
            const auto& refused = tab == CalculationTab::current ? comparison.currentRefused
                                                                 : comparison.futureRefused;
            sheet.text(checkRow, at,
                       text(refused ? ScenarioValidation::key(*refused)
                                    : TextKey::calculatorFiguresNotCalculated),
                       formats.note);
            return;
        }
        const bool future = tab == CalculationTab::future;
        const auto cell = [&](LifeCycleRow row) {
            return ComparisonWorkbook::lifeCycleCell(row, tab);
        };
        const auto in = [&](Row row) { return input(row, at); };
        const std::string cases = casesPerMonth(tab);
        const std::string months = inputsPrefix + "$B$" + std::to_string(monthsRow + 1);
        const std::string life = in(serviceLifeRow);
        const std::string rate = inputsPrefix + "$" +
                                 columnLetter(scenarioColumn(CalculationTab::current)) + "$" +
                                 std::to_string(discountRateRow + 1);

        // The reusable scopes the scenario has, in the order of their capital rows, with their
        // share and what one use costs; the future mix has no competitor's scopes.
        struct Reusable {
            Row share;
            std::string perUse;
        };
        const auto repaired = [&](Figure cleaning, Figure mtr, Figure exchange,
                                  Figure transactional) {
            const std::string interval = input(mtr, tab);
            return input(cleaning, tab) + "+(" + input(exchange, tab) + "/" + interval + "+" +
                   input(transactional, tab) + "/" + interval + ")";
        };
        std::vector<Reusable> reusable = {
            {digitalShareRow, repaired(Figure::cleaningDigital, Figure::mtrDigital,
                                       Figure::exchangeDigital, Figure::transactionalDigital)},
            {fibreShareRow, repaired(Figure::cleaningFibre, Figure::mtrFibre, Figure::exchangeFibre,
                                     Figure::transactionalFibre)}};
        std::vector<std::pair<Row, std::string>> singleUse = {
            {singleUseShareRow, input(Figure::singleUseVelmora, tab)}};
        if (!future) {
            reusable.push_back(
                {competitorReusableShareRow, input(Figure::cleaningCompetitor, tab)});
            singleUse.push_back(
                {competitorSingleUseShareRow, input(Figure::singleUseCompetitor, tab)});
        }

        // Checked in LifeCycle::cost's order, the first failing check giving its reason; a price
        // too large to reckon with is said below without formulas.
        const std::pair<std::string, LifeCycle::Refusal> checks[] = {
            {"OR(" + cases + "<=0," + months + "<=0)", LifeCycle::Refusal::noCases},
            {"OR(" + life + "<>INT(" + life + ")," + life + "<" +
                 std::to_string(LifeCycle::shortestServiceLife) + "," + life + ">" +
                 std::to_string(LifeCycle::longestServiceLife) + ")",
             LifeCycle::Refusal::serviceLifeOutOfRange},
            {"OR(" + rate + "<0," + rate + ">" +
                 NumberWriter::cellNumber(LifeCycle::highestDiscountRatePercent) + ")",
             LifeCycle::Refusal::discountRateOutOfRange},
            {"OR(" + in(contractFeeRow) + "<0," + in(equipmentCostRow) + "<0)",
             LifeCycle::Refusal::negativeYearlyCost},
            {"OR(AND(" + in(digitalShareRow) + "<>0,NOT(" + input(Figure::mtrDigital, tab) +
                 ">0)),AND(" + in(fibreShareRow) + "<>0,NOT(" + input(Figure::mtrFibre, tab) +
                 ">0)))",
             LifeCycle::Refusal::noRepairInterval}};
        std::string check = "\"\"";
        for (auto it = std::rbegin(checks); it != std::rend(checks); ++it) {
            check = "IF(" + it->first + "," +
                    formulaText(text(std::string(LifeCycle::reasonKey(it->second)))) + "," + check +
                    ")";
        }
        const auto& cost = *column.lifeCycleCost;
        if (!cost && cost.error() == LifeCycle::Refusal::notFinite) {
            // A price too large to reckon with is stored as 0, which a formula would take as a
            // price: the reason and the zeros stand as they are, with no formula to undo them.
            sheet.text(checkRow, at, text(std::string(LifeCycle::reasonKey(cost.error()))),
                       formats.note);
            for (int row = static_cast<int>(LifeCycleRow::procedures);
                 row <= static_cast<int>(LifeCycleRow::threeYearCost); ++row) {
                const auto figure = static_cast<LifeCycleRow>(row);
                if (figure == LifeCycleRow::perYearHeading ||
                    figure == LifeCycleRow::perProcedureHeading)
                    continue;
                sheet.number(static_cast<Row>(row), at, 0,
                             figure == LifeCycleRow::procedures ? formats.number : formats.amount);
            }
            return;
        }
        sheet.textFormula(
            checkRow, at, "=" + check,
            cost ? std::string() : text(std::string(LifeCycle::reasonKey(cost.error()))),
            formats.note);

        std::string anyReusable = "OR(";
        std::string capital;
        std::string perUse;
        for (size_t scope = 0; scope < reusable.size(); ++scope) {
            const std::string share = in(reusable[scope].share);
            const std::string price = in(lifeCycleCapitalRow(scope));
            anyReusable += (scope == 0 ? "" : ",") + share + ">0";
            capital += (capital.empty() ? "" : "+") + std::string("IF(") + share + ">0," +
                       annualCapital(price, life, rate) + ",0)";
            // A scope with no share weighs nothing, whatever its figures (no division by 0).
            perUse += (perUse.empty() ? "" : "+") + std::string("IF(") + share + "<>0," + share +
                      "/100*(" + reusable[scope].perUse + "),0)";
        }
        anyReusable += ")";
        for (const auto& [shareRow, price] : singleUse) {
            const std::string share = in(shareRow);
            perUse += "+IF(" + share + "<>0," + share + "/100*" + price + ",0)";
        }
        const std::string n = cell(LifeCycleRow::procedures);
        const auto perProcedure = [&](LifeCycleRow yearly) { return cell(yearly) + "/" + n; };
        const auto total = [&](LifeCycleRow first) {
            const auto part = [&](int offset) {
                return cell(static_cast<LifeCycleRow>(static_cast<int>(first) + offset));
            };
            return "((" + part(0) + "+" + part(1) + ")+" + part(2) + ")+" + part(3);
        };
        const std::pair<LifeCycleRow, std::string> rows[] = {
            {LifeCycleRow::procedures, cases + "*" + months},
            {LifeCycleRow::capitalPerYear, capital},
            {LifeCycleRow::contractPerYear,
             "IF(AND(" + in(contractRow) + "," + anyReusable + ")," + in(contractFeeRow) + ",0)"},
            {LifeCycleRow::equipmentPerYear,
             "IF(" + anyReusable + "," + in(equipmentCostRow) + ",0)"},
            {LifeCycleRow::perUsePerYear, cell(LifeCycleRow::perUsePerProcedure) + "*" + n},
            {LifeCycleRow::capitalPerProcedure, perProcedure(LifeCycleRow::capitalPerYear)},
            {LifeCycleRow::contractPerProcedure, perProcedure(LifeCycleRow::contractPerYear)},
            {LifeCycleRow::equipmentPerProcedure, perProcedure(LifeCycleRow::equipmentPerYear)},
            {LifeCycleRow::perUsePerProcedure, perUse},
            {LifeCycleRow::costPerProcedure, total(LifeCycleRow::capitalPerProcedure)},
            // Half away from zero, as the calculator rounds.
            {LifeCycleRow::yearlyCost, "ROUND(" + total(LifeCycleRow::capitalPerYear) + ",0)"},
            {LifeCycleRow::threeYearCost, "3*" + cell(LifeCycleRow::yearlyCost)}};
        // A refused scenario gives zeros, as the calculator's figures do, and no division by 0.
        const std::string accepted =
            columnLetter(at) + "$" + std::to_string(checkRow + 1) + "=\"\"";
        for (const auto& [row, expression] : rows) {
            sheet.formula(static_cast<Row>(row), at, "=IF(" + accepted + "," + expression + ",0)",
                          column.stored(row),
                          row == LifeCycleRow::procedures ? formats.number : formats.amount);
        }
    }

    void writeScenarioModel(Sheet& sheet, const ScenarioColumn& column) {
        const CalculationTab tab = column.tab;
        const Column at = scenarioColumn(tab);
        const Column in = at;  // the scenario's column on the Inputs sheet
        const bool future = tab == CalculationTab::future;
        const auto cell = [&](ModelRow row) { return ComparisonWorkbook::modelCell(row, tab); };
        const auto share = [&](Row row) { return input(row, in); };
        const auto price = [&](Figure figure) { return input(figure, tab); };
        const std::string n = cell(ModelRow::annualCases);
        // Cases of a kind of scope a year, multiplied in the calculator's order.
        const auto casesOf = [&](Row shareRow) { return share(shareRow) + "*" + n + "/100"; };

        // The check counts whole shares only, as the calculator's does (50.5 counts 0 there,
        // and 50.5 in the costs).
        std::vector<Row> shareRows = {digitalShareRow, fibreShareRow, singleUseShareRow};
        if (!future) {
            shareRows.push_back(competitorReusableShareRow);
            shareRows.push_back(competitorSingleUseShareRow);
        }
        std::string sharesSum;
        std::string outOfRange;
        for (const Row row : shareRows) {
            sharesSum += (sharesSum.empty() ? "" : "+") + std::string("IF(") + share(row) +
                         "=INT(" + share(row) + ")," + share(row) + ",0)";
            outOfRange +=
                (outOfRange.empty() ? "" : ",") + share(row) + "<0," + share(row) + ">100";
        }
        using Refusal = ScenarioValidation::Refusal;
        const auto message = [&](Refusal refusal) {
            return formulaText(text(ScenarioValidation::key(refusal)));
        };
        const std::string stored =
            column.refusal ? text(ScenarioValidation::key(*column.refusal)) : std::string();
        // In the calculator's order of checks.
        sheet.textFormula(static_cast<Row>(ModelRow::check), at,
                          "=IF(" + casesPerMonth(tab) + "<=0," + message(Refusal::cases) +
                              ",IF(OR(" + outOfRange + ")," + message(Refusal::shareRange) +
                              ",IF(" + sharesSum + "<>100," + message(Refusal::shares) + ",\"\")))",
                          stored, formats.note);

        std::string cleaning = casesOf(digitalShareRow) + "*" + price(Figure::cleaningDigital) +
                               "+" + casesOf(fibreShareRow) + "*" + price(Figure::cleaningFibre);
        std::string singleUse = casesOf(singleUseShareRow) + "*" + price(Figure::singleUseVelmora);
        if (!future) {
            // The future mix has no competitor's scopes: its terms would add 0.
            cleaning +=
                "+" + casesOf(competitorReusableShareRow) + "*" + price(Figure::cleaningCompetitor);
            singleUse += "+" + casesOf(competitorSingleUseShareRow) + "*" +
                         price(Figure::singleUseCompetitor);
        }
        const std::string xD = cell(ModelRow::digitalExchanges);
        const std::string xF = cell(ModelRow::fibreExchanges);
        // In the order of the rows from annualCases on.
        const std::string annual[] = {
            casesPerMonth(tab) + "*" + inputsPrefix + "$B$" + std::to_string(monthsRow + 1),
            (future ? capitalFactor() + "*" : "") + price(Figure::capital),
            cleaning,
            singleUse,
            "(" + casesOf(digitalShareRow) + ")/" + price(Figure::mtrDigital),
            "(" + n + "*" + share(fibreShareRow) + "/100)/" + price(Figure::mtrFibre),
            xD + "*" + price(Figure::exchangeDigital) + "+" + xF + "*" +
                price(Figure::exchangeFibre),
            xD + "*" + price(Figure::transactionalDigital) + "+" + xF + "*" +
                price(Figure::transactionalFibre)};
        // Refused inputs give zeros, as on the calculator, and never a division by 0.
        const std::string accepted = columnLetter(at) + "$" +
                                     std::to_string(static_cast<int>(ModelRow::check) + 1) +
                                     "=\"\"";
        for (size_t i = 0; i < std::size(annual); ++i) {
            const auto row = static_cast<ModelRow>(static_cast<int>(ModelRow::annualCases) + i);
            const FormatIndex format = row == ModelRow::digitalExchanges ||
                                               row == ModelRow::fibreExchanges ||
                                               row == ModelRow::annualCases
                                           ? formats.number
                                           : formats.amount;
            sheet.formula(static_cast<Row>(row), at, "=IF(" + accepted + "," + annual[i] + ",0)",
                          column.stored(row), format);
        }

        // Per procedure: cleaning, single use and the cost per procedure in whole units; a
        // figure that cannot be had (an MTR of 0) shows as 0, as on the calculator.
        const auto perCase = [&](ModelRow amount) { return cell(amount) + "/" + n; };
        const std::string avgCPP =
            "((((" + cell(ModelRow::annualCapital) + "+" + cell(ModelRow::annualSingleUse) + ")+" +
            cell(ModelRow::annualCleaning) + ")+" + cell(ModelRow::exchangeCost) + ")+" +
            cell(ModelRow::transactionalCost) + ")/" + n;
        const std::pair<ModelRow, std::string> perProcedure[] = {
            {ModelRow::avgCapital, perCase(ModelRow::annualCapital)},
            {ModelRow::avgCleaningCost, "TRUNC(" + perCase(ModelRow::annualCleaning) + ")"},
            {ModelRow::avgSingleUse, "TRUNC(" + perCase(ModelRow::annualSingleUse) + ")"},
            {ModelRow::avgServiceCost, perCase(ModelRow::exchangeCost)},
            {ModelRow::avgTransactionalCost, perCase(ModelRow::transactionalCost)},
            {ModelRow::avgCPP, avgCPP},
            {ModelRow::costPerProcedure, "TRUNC(" + cell(ModelRow::avgCPP) + ")"}};
        for (const auto& [row, expression] : perProcedure) {
            sheet.formula(static_cast<Row>(row), at,
                          "=IF(" + accepted + ",IFERROR(" + expression + ",0),0)",
                          column.stored(row), formats.amount);
        }
    }

    void writeSavings(Sheet& sheet) {
        ScenarioComparison figures;
        figures.currentCPP = columns[0].stored(ModelRow::costPerProcedure);
        figures.futureCPP = columns[1].stored(ModelRow::costPerProcedure);
        figures.noOfcasesPerMonth = comparison.comparison.noOfcasesPerMonth;
        const auto [threeYearCurrent, threeYearFuture] = figures.threeYearTotals();
        const double threeYear[] = {threeYearCurrent, threeYearFuture};
        for (const auto& column : columns) {
            const CalculationTab tab = column.tab;
            sheet.formula(static_cast<Row>(ModelRow::threeYearTotal), scenarioColumn(tab),
                          "=" + ComparisonWorkbook::modelCell(ModelRow::costPerProcedure, tab) +
                              "*" + threeYearMonths() + "*" + totalsCasesPerMonth(),
                          threeYear[side(tab)], formats.amount);
        }
        const auto current = [](ModelRow row) {
            return ComparisonWorkbook::modelCell(row, CalculationTab::current);
        };
        const auto future = [](ModelRow row) {
            return ComparisonWorkbook::modelCell(row, CalculationTab::future);
        };
        // A saving only between two accepted scenarios with finite costs (an MTR of 0 gives
        // none): otherwise the check cells say why, and the saving cells stay empty.
        bool both = true;
        std::string comparable = "AND(";
        for (const auto& column : columns) {
            both = both && column.accepted && std::isfinite(column.cost.avgCPP);
            const auto cell = [&](ModelRow row) {
                return ComparisonWorkbook::modelCell(row, column.tab);
            };
            comparable += std::string(column.tab == CalculationTab::current ? "" : ",") +
                          cell(ModelRow::check) + "=\"\",ISNUMBER(" + cell(ModelRow::exchangeCost) +
                          "),ISNUMBER(" + cell(ModelRow::transactionalCost) + ")";
        }
        comparable += ")";
        const auto savings = figures.savings();
        const Column at = scenarioColumn(CalculationTab::current);
        const auto saving = [&](ModelRow row, const std::string& expression,
                                std::optional<double> value, FormatIndex format) {
            const std::string formula = "=IF(" + comparable + "," + expression + ",\"\")";
            if (both && value) {
                sheet.formula(static_cast<Row>(row), at, formula, *value, format);
            } else {
                sheet.textFormula(static_cast<Row>(row), at, formula, "", format);
            }
        };
        saving(ModelRow::savingPerProcedure,
               current(ModelRow::costPerProcedure) + "-" + future(ModelRow::costPerProcedure),
               savings.perProcedure, formats.amount);
        saving(ModelRow::savingThreeYears,
               current(ModelRow::threeYearTotal) + "-" + future(ModelRow::threeYearTotal),
               savings.threeYear, formats.amount);
        // No share of a current cost of 0: the cell stays empty.
        saving(ModelRow::savingPercent,
               "IF(" + current(ModelRow::costPerProcedure) + "<>0," +
                   current(ModelRow::savingPerProcedure) + "/" +
                   current(ModelRow::costPerProcedure) + "*100,\"\")",
               savings.percent, formats.percent);
    }

    void writeSensitivity(Sheet& sheet) {
        sheet.width(0, 0, 40);
        sheet.width(1, 2, 24);
        sheet.text(0, labelColumn, text(TextKey::calculatorSensitivityTitle), formats.heading);
        sheet.text(1, labelColumn, text(TextKey::workbookSensitivityNote), formats.note);
        if (comparison.missing()) {
            sheet.text(3, labelColumn, text(TextKey::calculatorSensitivityEmpty));
            return;
        }
        const ScenarioFigures& current = comparison.current->figures;
        const ScenarioFigures& future = comparison.future->figures;
        const double cases = static_cast<double>(comparison.comparison.noOfcasesPerMonth);
        Row row = 3;
        sheet.text(row, 1, text(TextKey::workbookSensitivityChange), formats.heading);
        sheet.text(row, 2, text(TextKey::calculatorFiguresSavingPerProcedure), formats.heading);
        ++row;
        sheet.text(row, labelColumn, text(TextKey::calculatorSensitivityBase));
        sheet.number(row, 1, 0, formats.change);
        sheet.number(row, 2, shown(Sensitivity::saving(current, future, cases)), formats.amount);
        for (const auto& entry : Sensitivity::table(current, future, cases)) {
            ++row;
            sheet.text(row, labelColumn,
                       text(entry.factor == Sensitivity::Factor::mtr
                                ? TextKey::calculatorSensitivityMTR
                                : TextKey::calculatorSensitivityCases));
            sheet.number(row, 1, entry.change, formats.change);
            sheet.number(row, 2, shown(entry.savingPerProcedure), formats.amount);
        }
        row += 2;
        sheet.text(row, labelColumn, text(TextKey::calculatorFiguresBreakEven));
        if (comparison.breakEvenCasesPerMonth) {
            sheet.number(row, 1, *comparison.breakEvenCasesPerMonth, formats.number);
            sheet.text(row, 2, text(TextKey::calculatorCasesPerMonth));
        } else {
            sheet.text(row, 1, text(TextKey::calculatorFiguresBreakEvenNone));
        }
        ++row;
        sheet.text(row, labelColumn, text(TextKey::calculatorFiguresBreakEvenPrice));
        if (comparison.breakEvenSingleUsePrice) {
            sheet.number(row, 1, *comparison.breakEvenSingleUsePrice, formats.amount);
        } else {
            sheet.text(row, 1, text(TextKey::calculatorFiguresBreakEvenPriceNone));
        }
        ++row;
        sheet.text(row, labelColumn, text(TextKey::calculatorFiguresBreakEvenMTR));
        if (comparison.breakEvenProceduresPerRepair) {
            sheet.number(row, 1, *comparison.breakEvenProceduresPerRepair, formats.number);
        } else {
            sheet.text(row, 1, text(TextKey::calculatorFiguresBreakEvenMTRNone));
        }
        writeTornado(sheet, row + 2, current, future, cases);
    }

    // Each input with weight moved alone, widest spread first: named by its title as the
    // Inputs sheet lists it, with the scenario it belongs to (none when both share it).
    void writeTornado(Sheet& sheet, Row row, const ScenarioFigures& current,
                      const ScenarioFigures& future, double cases) {
        sheet.text(row, labelColumn, text(TextKey::calculatorTornadoTitle), formats.heading);
        // The bars' ends beside the saving they move from, as exact as they are.
        sheet.text(row, 1, text(TextKey::calculatorSensitivityBase));
        sheet.number(row, 2, shown(Sensitivity::exactSaving(current, future, cases)),
                     formats.amount);
        ++row;
        sheet.number(row, 1, -Sensitivity::tornadoChange, formats.change);
        sheet.number(row, 2, Sensitivity::tornadoChange, formats.change);
        for (const auto& bar : Sensitivity::tornado(current, future, cases)) {
            ++row;
            sheet.text(row, labelColumn, Sensitivity::barLabel(bar, text));
            sheet.number(row, 1, shown(bar.lower), formats.amount);
            sheet.number(row, 2, shown(bar.higher), formats.amount);
        }
    }

    WorkbookContent content;
    const ComparisonExport& comparison;
    const std::string lastUpdate;
    const TextLookup& text;
    Formats formats;
    const std::array<ScenarioColumn, 2> columns;
    std::string inputsPrefix;
};

std::optional<std::string> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return bytes.str();
}

// The bytes and the reason share a type: the reason goes as a Failure, never as the bytes.
Result<std::string, std::string> notWritten(const std::string& why) {
    Log::write("Workbook: not written: " + why);
    return Failure{why};
}

}  // namespace

ComparisonWorkbook::ComparisonWorkbook(ComparisonExport comparison, std::string lastUpdate,
                                       TextLookup text)
    : comparison(std::move(comparison)), lastUpdate(std::move(lastUpdate)), text(std::move(text)) {}

std::string ComparisonWorkbook::inputCell(Figure figure, CalculationTab tab) {
    return cellName(priceRow(figure), scenarioColumn(tab));
}

std::string ComparisonWorkbook::modelCell(ModelRow row, CalculationTab tab) {
    return cellName(static_cast<Row>(row), scenarioColumn(tab));
}

std::string ComparisonWorkbook::lifeCycleCell(LifeCycleRow row, CalculationTab tab) {
    return cellName(static_cast<Row>(row), scenarioColumn(tab));
}

Result<std::string, std::string> ComparisonWorkbook::bytes() const {
    // A cost that is no finite number has no workbook: a price too large to reckon with is
    // stored as 0, from which the live model would recalculate a saving the other faces refuse.
    if (const auto gap = comparison.missing(); gap && gap->why == ComparisonExport::Gap::notFinite)
        return notWritten("the comparison is refused: a cost per procedure is not a finite number");
    WorkbookModule* module = ModuleLibrary::load<WorkbookModule>();
    if (!module) return notWritten("the workbook module cannot be loaded");
    // The module writes only to a named file: a private one, removed whatever happens, in
    // the temporary folder as long as no link stands in its place.
    const auto temporary = FileLocations::privateFolder(FileLocations::temporaryFolder);
    if (!temporary) return notWritten(temporary.error().reason);
    std::string name = (*temporary / "workbook-XXXXXX").string();
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return notWritten("no temporary file in " + temporary->string());
    close(descriptor);
    struct Removed {
        std::filesystem::path file;
        ~Removed() {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    } removed{name};

    const auto written =
        module->write(Writer(comparison, lastUpdate, text).written(), std::filesystem::path(name));
    if (!written) return notWritten(written.error());
    auto bytes = readAll(name);
    if (!bytes) return notWritten("the written workbook could not be read back");
    return std::move(*bytes);
}
