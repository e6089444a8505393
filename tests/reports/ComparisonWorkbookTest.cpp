#include "reports/ComparisonWorkbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <tuple>

#include "LibreOffice.h"
#include "NamedCase.h"
#include "PdfPages.h"
#include "ProcessLocale.h"
#include "TestSupport.h"
#include "WorkedExamples.h"
#include "XlsxCells.h"
#include "calculation/LifeCycle.h"
#include "calculation/ModelScope.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/Sensitivity.h"
#include "platform/Log.h"
#include "platform/NumberWriter.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;
using Figure = ComparisonWorkbook::Figure;
using ModelRow = ComparisonWorkbook::ModelRow;

constexpr int inputsSheet = 0;
constexpr int modelSheet = 1;
constexpr int sensitivitySheet = 2;

// The German string table of the sources: its sheet names are not plain ASCII.
const StringTable& germanTexts() {
    static const StringTable table = [] {
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        return StringTable::load(fs::path(source ? source : ".") / "resources" / "de.lproj" /
                                 "Localizable.strings")
            .value_or(StringTable());
    }();
    return table;
}

std::string german(const std::string& key) {
    const std::string* text = germanTexts().find(key);
    return text ? *text : key;
}

const TextLookup inGerman(german, [] { return std::string("de"); });

// The run lists every figure it looked up, in the order of the Inputs sheet's rows.
std::vector<UsedPrice> listed(const ScenarioFigures& figures, bool edited) {
    const size_t count = figures.tab == CalculationTab::current ? 12 : 11;
    std::vector<UsedPrice> prices;
    for (size_t i = 0; i < count; ++i)
        prices.push_back({"looked up as, \"figure\" " + std::to_string(i), 0, edited, true});
    return prices;
}

// The exchange prices at the switch's other position: without the contract, where the
// worked examples have one.
std::vector<UsedPrice> withoutContract() {
    return {{"exchange without contract, digital", 6500, false, false},
            {"exchange without contract, fibre", 5200, false, false}};
}

ComparisonExport workedExamples() {
    ComparisonExport out;
    auto current = WorkedExamples::currentFigures();
    auto future = WorkedExamples::futureFigures();
    current.prices = listed(current, false);
    future.prices = listed(future, false);
    current.otherExchange = future.otherExchange = withoutContract();
    out.current = ComparisonExport::Scenario{current, {}};
    out.future = ComparisonExport::Scenario{future, {}};
    out.comparison.noOfcasesPerMonth = 20;
    out.currency = "€";
    return out;
}

bool accepted(const ComparisonExport& out, CalculationTab tab) {
    const auto& scenario = tab == CalculationTab::current ? out.current : out.future;
    return !ScenarioValidation::refusal(tab, scenario->figures.inputs);
}

// What the calculator shows for the comparison: each scenario run for the cases per month
// its own calculation used, a refused one as zeros, and the comparison figures over both at
// the shared count.
ComparisonExport asCalculated(ComparisonExport out) {
    ScenarioComparison& comparison = out.comparison;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        auto& scenario = tab == CalculationTab::current ? out.current : out.future;
        scenario->cost = accepted(out, tab) ? scenario->figures.costPerMonth(static_cast<double>(
                                                  scenario->figures.inputs.noOfCases))
                                            : ScenarioCost{};
        const double cpp = ScenarioComparison::truncatedCPP(scenario->cost.avgCPP);
        (tab == CalculationTab::current ? comparison.currentCPP : comparison.futureCPP) = cpp;
    }
    out.complete();
    return out;
}

// The saving, as every face has it: none unless both scenarios are accepted with a finite
// cost per procedure.
std::optional<ScenarioComparison::Savings> savingsOf(const ComparisonExport& out) {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto& scenario = tab == CalculationTab::current ? out.current : out.future;
        if (!accepted(out, tab) || !std::isfinite(scenario->cost.avgCPP)) return std::nullopt;
    }
    return out.comparison.savings();
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// Each Model cell with the figure the calculator shows there.
std::vector<std::pair<std::string, double>> shownFigures(const ComparisonExport& out) {
    std::vector<std::pair<std::string, double>> figures;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const ScenarioCost& cost =
            (tab == CalculationTab::current ? out.current : out.future)->cost;
        const auto cell = [tab](ModelRow row) { return ComparisonWorkbook::modelCell(row, tab); };
        const bool current = tab == CalculationTab::current;
        const auto [threeYearCurrent, threeYearFuture] = out.comparison.threeYearTotals();
        figures.insert(
            figures.end(),
            {{cell(ModelRow::avgCapital), finiteOrZero(cost.avgCapital)},
             {cell(ModelRow::avgCleaningCost), finiteOrZero(cost.avgCleaningCost)},
             {cell(ModelRow::avgSingleUse), finiteOrZero(cost.avgSingleUse)},
             {cell(ModelRow::avgServiceCost), finiteOrZero(cost.avgServiceCost)},
             {cell(ModelRow::avgCPP), finiteOrZero(cost.avgCPP)},
             {cell(ModelRow::costPerProcedure),
              current ? out.comparison.currentCPP : out.comparison.futureCPP},
             {cell(ModelRow::threeYearTotal), current ? threeYearCurrent : threeYearFuture}});
    }
    const auto savings = savingsOf(out);
    if (!savings) return figures;
    const auto cell = [](ModelRow row) {
        return ComparisonWorkbook::modelCell(row, CalculationTab::current);
    };
    figures.push_back({cell(ModelRow::savingPerProcedure), savings->perProcedure});
    figures.push_back({cell(ModelRow::savingThreeYears), savings->threeYear});
    if (savings->percent) figures.push_back({cell(ModelRow::savingPercent), *savings->percent});
    return figures;
}

struct WorkbookCase {
    const char* rule;
    std::function<void(ComparisonExport&)> change;
    // The message each scenario's check cell shows; empty when the inputs are accepted.
    const char* currentCheck = "";
    const char* futureCheck = "";
};

ScenarioFigures& currentOf(ComparisonExport& out) {
    return out.current->figures;
}
ScenarioFigures& futureOf(ComparisonExport& out) {
    return out.future->figures;
}

const WorkbookCase workbookCases[] = {
    {"WorkedExamples", [](ComparisonExport&) {}},
    {"NoCompetitor",
     [](ComparisonExport& out) { currentOf(out).inputs = {"50", "40", "", "10", "", 20, true}; }},
    {"AllSingleUse",
     [](ComparisonExport& out) {
         currentOf(out).inputs = {"0", "0", "0", "100", "0", 20, true};
         futureOf(out).inputs = {"0", "0", "", "100", "", 20, true};
     }},
    {"ContractOff",
     [](ComparisonExport& out) {
         for (auto* figures : {&currentOf(out), &futureOf(out)}) {
             figures->inputs.serviceContract = false;
             figures->exchange = {6500, 5200};
             figures->otherExchange = {{"with contract, digital", 5000, false, false},
                                       {"with contract, fibre", 4000, false, false}};
         }
     }},
    {"EditedPrices",
     [](ComparisonExport& out) {
         auto& current = currentOf(out);
         current.capital = 51234.5;
         current.cleaning = {55.5, 41.25, 63};
         current.singleUsePrice = {925.75, 780};
         current.mtr = {80, 45};
         current.prices = listed(current, true);
         auto& future = futureOf(out);
         future.capital = 0.5 * 47000;
         future.singleUsePrice = {870.4, 0};
         future.prices = listed(future, true);
     }},
    {"ZeroCasesShowAMessage",
     [](ComparisonExport& out) {
         out.comparison.noOfcasesPerMonth = 0;
         currentOf(out).inputs.noOfCases = futureOf(out).inputs.noOfCases = 0;
     },
     "Workbook.Model.Check.Cases", "Workbook.Model.Check.Cases"},
    {"DecimalShareCountsZeroInTheCheck",
     [](ComparisonExport& out) {
         futureOf(out).inputs.fiber = "19.5";
         futureOf(out).inputs.velmoraStoreSingleUse = "20.5";
     },
     "", "Workbook.Model.Check.Shares"},
    {"DecimalShareCountsZeroInTheCheckAndAsItIsInTheCost",
     [](ComparisonExport& out) { futureOf(out).inputs = {"60", "40", "", "50.5", "", 20, true}; }},
    {"EachScenarioAtItsOwnCountTotalsAtTheShared",
     [](ComparisonExport& out) {
         futureOf(out).inputs.noOfCases = 30;
         out.comparison.noOfcasesPerMonth = 30;
     }},
    {"SharesNotAddingUpShowAMessage",
     [](ComparisonExport& out) { currentOf(out).inputs.compititorSingleUse = "20"; },
     "Workbook.Model.Check.Shares"},
};

// A cost per procedure that is no finite number refuses the comparison, as the JSON names it
// ("notFinite"): no workbook, whose live model would recalculate a saving from such figures
// (a price too large to reckon with is stored as 0). The maker's arithmetic gives no number
// for an MTR of 0, even on a scope with no share (0 / 0).
TEST(ComparisonWorkbook, ACostThatIsNoNumberGivesNoWorkbook) {
    const struct {
        const char* rule;
        std::function<void(ComparisonExport&)> change;
    } cases[] = {
        {"zero MTR of a scope in use", [](ComparisonExport& out) { currentOf(out).mtr[0] = 0; }},
        {"zero MTR of a scope with no share",
         [](ComparisonExport& out) {
             futureOf(out).inputs = {"80", "0", "", "20", "", 20, true};
             futureOf(out).mtr[1] = 0;
         }},
        {"a price too large to reckon with",
         [](ComparisonExport& out) { currentOf(out).singleUsePrice[1] = 1e307; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ComparisonExport out = workedExamples();
        c.change(out);
        out = asCalculated(out);
        ASSERT_EQ(out.missing()->why, ComparisonExport::Gap::notFinite);
        const auto bytes = ComparisonWorkbook(out, "2026-11-30", inGerman).bytes();
        ASSERT_FALSE(bytes);
        EXPECT_NE(bytes.error().find("not a finite number"), std::string::npos) << bytes.error();
    }
}

ComparisonExport caseExport(const WorkbookCase& row) {
    ComparisonExport out = workedExamples();
    row.change(out);
    return asCalculated(out);
}

fs::path written(const ComparisonExport& out, const fs::path& file,
                 const std::string& lastUpdate = "2026-11-30") {
    const auto bytes = ComparisonWorkbook(out, lastUpdate, inGerman).bytes();
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    if (bytes) TestSupport::writeFile(file, *bytes);
    return file;
}

void expectFigures(const XlsxCells& model, const ComparisonExport& out, double tolerance) {
    for (const auto& [cell, expected] : shownFigures(out)) {
        SCOPED_TRACE(cell);
        const auto value = model.number(cell);
        ASSERT_TRUE(value) << "no number in " << cell;
        EXPECT_NEAR(*value, expected, tolerance * std::max(1.0, std::fabs(expected)));
    }
    // Without a saving (or its percent) the cells stay empty: the check cells say why.
    const auto savings = savingsOf(out);
    for (const ModelRow row :
         {ModelRow::savingPerProcedure, ModelRow::savingThreeYears, ModelRow::savingPercent}) {
        const auto* cell = model.at(ComparisonWorkbook::modelCell(row, CalculationTab::current));
        ASSERT_NE(cell, nullptr);
        if (!savings || (row == ModelRow::savingPercent && !savings->percent)) {
            EXPECT_EQ(cell->value.value_or(""), "");
        }
    }
}

void expectChecks(const XlsxCells& model, const WorkbookCase& row) {
    for (const auto& [tab, key] : {std::pair{CalculationTab::current, row.currentCheck},
                                   std::pair{CalculationTab::future, row.futureCheck}}) {
        const auto* check = model.at(ComparisonWorkbook::modelCell(ModelRow::check, tab));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->type, "str");
        EXPECT_EQ(check->value.value_or(""), *key ? german(key) : "");
    }
}

class ComparisonWorkbookTest : public testing::TestWithParam<WorkbookCase> {};

TEST_P(ComparisonWorkbookTest, ModelFormulasCarryTheCalculatorsFigures) {
    const WorkbookCase& row = GetParam();
    const ComparisonExport out = caseExport(row);
    const auto book = written(out, TestSupport::home() / "comparison.xlsx");
    const auto model = XlsxCells::read(book, modelSheet);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sheetName, german("Workbook.Sheet.Model"));
    // libxlsxwriter stores a result with 16 significant digits.
    expectFigures(*model, out, 1e-15);
    expectChecks(*model, row);
    // Every figure is a formula over the Inputs sheet, truncated where the calculator
    // truncates, and none can divide by 0.
    for (const auto& [cell, value] : shownFigures(out)) {
        const auto* stored = model->at(cell);
        ASSERT_TRUE(stored && stored->formula) << cell << " holds no formula";
        EXPECT_EQ(stored->formula->find("#DIV/0!"), std::string::npos);
    }
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto formula = [&](ModelRow row) {
            return model->at(ComparisonWorkbook::modelCell(row, tab))->formula.value_or("");
        };
        EXPECT_NE(formula(ModelRow::avgCleaningCost).find("TRUNC("), std::string::npos);
        EXPECT_NE(formula(ModelRow::avgSingleUse).find("TRUNC("), std::string::npos);
        EXPECT_NE(formula(ModelRow::costPerProcedure).find("TRUNC("), std::string::npos);
        EXPECT_EQ(formula(ModelRow::avgCPP).find("TRUNC("), std::string::npos);
        EXPECT_EQ(formula(ModelRow::avgCapital).find("TRUNC("), std::string::npos);
        EXPECT_NE(
            formula(ModelRow::annualCapital).find("'" + german("Workbook.Sheet.Inputs") + "'!"),
            std::string::npos);
        // The horizon and the future capital's factor are labelled cells, not literals.
        EXPECT_EQ(formula(ModelRow::threeYearTotal).find("36"), std::string::npos);
        EXPECT_EQ(formula(ModelRow::annualCapital).find("0.5"), std::string::npos);
    }
    // The five parts add up to the cost per procedure: the transactional cost has its row.
    if (std::string(row.rule) == "WorkedExamples") {
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            const auto value = [&](ModelRow row) {
                return model->number(ComparisonWorkbook::modelCell(row, tab)).value_or(-1);
            };
            EXPECT_NEAR(value(ModelRow::avgCapital) + value(ModelRow::avgCleaningCost) +
                            value(ModelRow::avgSingleUse) + value(ModelRow::avgServiceCost) +
                            value(ModelRow::avgTransactionalCost),
                        value(ModelRow::avgCPP), 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComparisonWorkbookTest, testing::ValuesIn(workbookCases),
                         NamedCase());

TEST(ComparisonWorkbook, WorkedExamplesGiveThePublishedFigures) {
    const auto book = written(caseExport(workbookCases[0]), TestSupport::home() / "worked.xlsx");
    const auto model = XlsxCells::read(book, modelSheet);
    ASSERT_TRUE(model);
    const auto figure = [&](ModelRow row, CalculationTab tab) {
        return model->number(ComparisonWorkbook::modelCell(row, tab)).value_or(-1);
    };
    constexpr auto current = CalculationTab::current;
    constexpr auto future = CalculationTab::future;
    EXPECT_EQ(figure(ModelRow::avgCapital, current), WorkedExamples::currentCost.avgCapital);
    EXPECT_EQ(figure(ModelRow::avgCleaningCost, current), 38);
    EXPECT_DOUBLE_EQ(figure(ModelRow::avgCPP, current), WorkedExamples::currentCost.avgCPP);
    EXPECT_DOUBLE_EQ(figure(ModelRow::avgCPP, future), WorkedExamples::futureCost.avgCPP);
    EXPECT_DOUBLE_EQ(figure(ModelRow::avgServiceCost, future),
                     WorkedExamples::futureCost.avgServiceCost);
    EXPECT_EQ(figure(ModelRow::costPerProcedure, current), 566);
    EXPECT_EQ(figure(ModelRow::costPerProcedure, future), 365);
    EXPECT_EQ(figure(ModelRow::threeYearTotal, current), 407520);
    EXPECT_EQ(figure(ModelRow::threeYearTotal, future), 262800);
    EXPECT_EQ(figure(ModelRow::savingPerProcedure, current), 201);
    EXPECT_EQ(figure(ModelRow::savingThreeYears, current), 144720);
}

// The currency comes from a report's inputs: whatever it holds, the amount format stays a
// whole quoted text before the figure, in styles that read as XML.
TEST(ComparisonWorkbook, AnyCurrencyTextGivesAWholeAmountFormat) {
    std::string euros;
    for (int i = 0; i < 300; ++i)
        euros += "\xE2\x82\xAC";
    const struct {
        const char* rule;
        std::string currency;
        std::string format;
    } cases[] = {
        {"a usual currency is quoted whole", "CHF", "\"CHF\"#,##0.00"},
        {"a long currency is cut at a character", euros, "\"" + euros.substr(0, 30) + "\"#,##0.00"},
        {"a quotation mark cannot end the quote", "A\"$\"", "\"A$\"#,##0.00"},
        {"controls no XML holds are dropped", "\x01\x1B[2J\xC2\x85\x7F\xFF\xE2\x82\xAC",
         "\"[2J\xE2\x82\xAC\"#,##0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ComparisonExport out = caseExport(workbookCases[0]);
        out.currency = c.currency;
        const auto book = written(out, TestSupport::home() / "currency.xlsx");
        const auto formats = XlsxCells::numberFormats(book);
        ASSERT_TRUE(formats) << "the styles do not read as XML";
        EXPECT_NE(std::find(formats->begin(), formats->end(), c.format), formats->end())
            << testing::PrintToString(*formats);
        for (const std::string& format : *formats)
            EXPECT_EQ(std::count(format.begin(), format.end(), '"') % 2, 0) << format;
    }
}

// A string table whose sheet names a workbook cannot hold gives no workbook: the reason is
// the failure, logged, never bytes to be saved as the workbook.
TEST(ComparisonWorkbook, SheetNamesAWorkbookRefusesGiveNoWorkbook) {
    struct Case {
        const char* rule;
        std::string inputs;
        std::string model;
        const char* says;
    };
    const Case cases[] = {
        {"a bracket is refused", "Inputs [1]", "Model", "invalid characters"},
        {"more than 31 characters are refused", std::string(32, 'x'), "Model", "31 characters"},
        {"two sheets cannot share a name", "Sheet", "Sheet", "already in use"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.rule);
        const auto text = [&](const std::string& key) {
            if (key == "Workbook.Sheet.Inputs") return row.inputs;
            if (key == "Workbook.Sheet.Model") return row.model;
            return german(key);
        };
        const Log::Capture log;
        const auto bytes = ComparisonWorkbook(caseExport(workbookCases[0]), "",
                                              TextLookup(text, [] { return std::string("de"); }))
                               .bytes();
        ASSERT_FALSE(bytes);
        EXPECT_NE(bytes.error().find(row.says), std::string::npos) << bytes.error();
        EXPECT_TRUE(log.contains("Workbook: not written: " + bytes.error()));
    }
}

// Beside the download time, the prices' own date, labelled as such and in the language's form:
// the latest of the prices used; none said when no price has one.
TEST(ComparisonWorkbook, InputsShowThePricesOwnDateBesideTheDownloadTime) {
    ComparisonExport out = caseExport(workbookCases[0]);
    const auto undated =
        XlsxCells::read(written(out, TestSupport::home() / "undated.xlsx"), inputsSheet);
    ASSERT_TRUE(undated);
    EXPECT_EQ(undated->at("C2"), nullptr);

    for (auto& price : out.current->figures.prices)
        price.priceDate = "2026-11-01";
    out.future->figures.prices[1].priceDate = "2026-11-20";
    const auto inputs = XlsxCells::read(
        written(out, TestSupport::home() / "dated.xlsx", "14.12.2026, 07:23 AM"), inputsSheet);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->at("B2")->value, "14.12.2026, 07:23");
    ASSERT_NE(inputs->at("C2"), nullptr);
    EXPECT_EQ(inputs->at("C2")->value, german("Workbook.Catalogue.PriceDate"));
    EXPECT_EQ(inputs->at("D2")->value, "20.11.2026");
}

TEST(ComparisonWorkbook, InputsShowEveryFigureWithItsOriginAndTheCatalogueDate) {
    ComparisonExport out = caseExport(workbookCases[4]);  // edited prices
    out.country = "Frankreich";
    const auto book = written(out, TestSupport::home() / "inputs.xlsx", "2026-11-30");
    const auto inputs = XlsxCells::read(book, inputsSheet);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->sheetName, german("Workbook.Sheet.Inputs"));
    EXPECT_EQ(inputs->at("B2")->value, "2026-11-30");
    EXPECT_EQ(inputs->at("B3")->value, "€");
    EXPECT_EQ(inputs->at("A4")->value, german("Workbook.Country"));
    EXPECT_EQ(inputs->at("B4")->value, "Frankreich");
    // A repair interval reads as what it counts: procedures per repair.
    EXPECT_EQ(inputs->at("A22")->value,
              german("Edit.Input.Digital.QN") + ": " + german("Workbook.Figure.MTR"));
    const auto cell = [](Figure figure, CalculationTab tab) {
        return ComparisonWorkbook::inputCell(figure, tab);
    };
    EXPECT_EQ(inputs->number(cell(Figure::capital, CalculationTab::current)), 51234.5);
    // The future capital as the catalogue or form gives it: the model halves it.
    EXPECT_EQ(inputs->number(cell(Figure::capital, CalculationTab::future)), 47000);
    EXPECT_EQ(inputs->number(cell(Figure::singleUseVelmora, CalculationTab::current)), 925.75);
    EXPECT_EQ(inputs->number(cell(Figure::mtrDigital, CalculationTab::current)), 80);
    EXPECT_EQ(inputs->at(cell(Figure::singleUseCompetitor, CalculationTab::future)), nullptr);
    // Origin and title beside each value: D and F for the current scenario, E and G for the future.
    EXPECT_EQ(inputs->at("D16")->value, german("PDF.Assumptions.Edited"));
    EXPECT_EQ(inputs->at("F16")->value, "looked up as, \"figure\" 0");
    EXPECT_EQ(inputs->at("E27")->value, german("PDF.Assumptions.Edited"));
    EXPECT_EQ(inputs->at("G27")->value, "looked up as, \"figure\" 10");  // the future lists 11
    const auto catalogue = XlsxCells::read(
        written(caseExport(workbookCases[0]), TestSupport::home() / "catalogue.xlsx"), inputsSheet);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->at("D16")->value, german("PDF.Assumptions.Catalogue"));

    const auto sensitivity = XlsxCells::read(book, sensitivitySheet);
    ASSERT_TRUE(sensitivity);
    EXPECT_EQ(sensitivity->sheetName, german("Workbook.Sheet.Sensitivity"));
    EXPECT_EQ(sensitivity->number("C5"),
              Sensitivity::saving(out.current->figures, out.future->figures, 20));
    // Under the break-even volume, the price and repair interval; then the tornado with
    // its widest input first, each end as a number.
    EXPECT_EQ(sensitivity->at("A16")->value, german("Calculator.Figures.BreakEven.Price"));
    EXPECT_EQ(sensitivity->at("A17")->value, german("Calculator.Figures.BreakEven.MTR"));
    const auto expectPoint = [&](const char* cell, const std::optional<double>& point,
                                 const char* noneKey) {
        if (point) {
            // A cell keeps the 15 significant digits a spreadsheet shows.
            EXPECT_NEAR(sensitivity->number(cell).value_or(-1), *point, 1e-9 * *point) << cell;
        } else {
            EXPECT_EQ(sensitivity->at(cell)->value, german(noneKey)) << cell;
        }
    };
    expectPoint("B16", out.breakEvenSingleUsePrice, "Calculator.Figures.BreakEven.Price.None");
    expectPoint("B17", out.breakEvenProceduresPerRepair, "Calculator.Figures.BreakEven.MTR.None");
    EXPECT_EQ(sensitivity->at("A19")->value, german("Calculator.Tornado.Title"));
    // The exact saving the bars move from, beside the title.
    EXPECT_EQ(sensitivity->at("B19")->value, german("Calculator.Sensitivity.Base"));
    EXPECT_NEAR(sensitivity->number("C19").value_or(0),
                Sensitivity::exactSaving(out.current->figures, out.future->figures, 20), 1e-9);
    EXPECT_EQ(sensitivity->number("B20"), -0.25);
    const auto bars = Sensitivity::tornado(out.current->figures, out.future->figures, 20);
    ASSERT_FALSE(bars.empty());
    // Each bar named by its short label, as the screen names it, not by its lookup title.
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        EXPECT_EQ(sensitivity->at("A" + std::to_string(21 + bar))->value,
                  Sensitivity::barLabel(bars[bar], german));
    }
    EXPECT_EQ(sensitivity->at("A21")->value, german("Calculator.Tornado.Capital") + " (" +
                                                 german("Calculator.Current.Button") + ")");
    EXPECT_NEAR(sensitivity->number("B21").value_or(0), bars[0].lower, 1e-9);
    EXPECT_NEAR(sensitivity->number("C21").value_or(0), bars[0].higher, 1e-9);
    const auto last = "A" + std::to_string(20 + bars.size());
    ASSERT_NE(sensitivity->at(last), nullptr);
    EXPECT_EQ(sensitivity->at("A" + std::to_string(21 + bars.size())), nullptr);
}

constexpr int lifeCycleSheet = 3;
using LifeCycleRow = ComparisonWorkbook::LifeCycleRow;

// The life-cycle view on over the worked examples: each reusable scope's whole capital price
// as its run looked it up (the future has no competitor scope: an empty-titled 0), the form's
// contract fee, and the view's settings for both scenarios.
void lifeCycleOn(ComparisonExport& out, const LifeCycleSettings& settings) {
    currentOf(out).lifeCyclePrices = {{"digital scope capital", 30000, false, true, true},
                                      {"fibre scope capital", 24000, true, true, true},
                                      {"competitor scope capital", 36000, false, true, false},
                                      {"Annual Service Cost", 4800, false, true, true}};
    futureOf(out).lifeCyclePrices = {{"digital scope new capital", 45000, false, true, true},
                                     {"fibre scope new capital", 27000, false, true, true},
                                     {"", 0, false, false, true},
                                     {"Annual Service Cost", 4800, false, true, true}};
    out.current->lifeCycle = out.future->lifeCycle = settings;
}

// Three years, no discount, the form's contract fee and a yearly equipment cost: figures that
// work out by hand.
const LifeCycleSettings handWorkedSettings{3, 4800, 7200, 0};

void withSettings(ComparisonExport& out, std::int64_t serviceLifeYears, double discount) {
    for (auto* scenario : {&out.current, &out.future}) {
        (*scenario)->lifeCycle->serviceLifeYears = serviceLifeYears;
        (*scenario)->lifeCycle->discountRatePercent = discount;
    }
}

struct LifeCycleCase {
    const char* rule;
    std::function<void(ComparisonExport&)> change;
    // The key of the reason each scenario is refused; empty when it has a cost.
    const char* currentReason = "";
    const char* futureReason = "";
};

const LifeCycleCase lifeCycleCases[] = {
    {"ThreeYearsWorkedByHand", [](ComparisonExport&) {}},
    {"OneYearUndiscounted", [](ComparisonExport& out) { withSettings(out, 1, 0); }},
    {"ThreeYearsDiscounted", [](ComparisonExport& out) { withSettings(out, 3, 3.5); }},
    {"TenYearsDiscounted", [](ComparisonExport& out) { withSettings(out, 10, 3.5); }},
    {"ContractOffCountsNoFee", [](ComparisonExport& out) { workbookCases[3].change(out); }},
    {"AllSingleUseCountsNoCapitalContractOrEquipment",
     [](ComparisonExport& out) { workbookCases[2].change(out); }},
    {"DecimalShareCountsAsItIs", [](ComparisonExport& out) { workbookCases[7].change(out); }},
    {"ZeroCasesRefused", [](ComparisonExport& out) { workbookCases[5].change(out); },
     "Calculator.LifeCycle.Refused.NoCases", "Calculator.LifeCycle.Refused.NoCases"},
    {"ServiceLifeAbove30Refused", [](ComparisonExport& out) { withSettings(out, 31, 0); },
     "Calculator.LifeCycle.Refused.ServiceLife", "Calculator.LifeCycle.Refused.ServiceLife"},
    {"DiscountRateAbove100Refused", [](ComparisonExport& out) { withSettings(out, 3, 100.5); },
     "Calculator.LifeCycle.Refused.DiscountRate", "Calculator.LifeCycle.Refused.DiscountRate"},
};

ComparisonExport lifeCycleExport(const std::function<void(ComparisonExport&)>& change) {
    ComparisonExport out = workedExamples();
    lifeCycleOn(out, handWorkedSettings);
    change(out);
    return asCalculated(out);
}

// Each figure row of the Life cycle sheet with the part of the calculator's cost it shows.
const std::pair<LifeCycleRow, double (*)(const LifeCycleCost&)> lifeCycleFigures[] = {
    {LifeCycleRow::capitalPerYear, [](const LifeCycleCost& c) { return c.yearly.capital; }},
    {LifeCycleRow::contractPerYear, [](const LifeCycleCost& c) { return c.yearly.contract; }},
    {LifeCycleRow::equipmentPerYear,
     [](const LifeCycleCost& c) { return c.yearly.reprocessingEquipment; }},
    {LifeCycleRow::perUsePerYear, [](const LifeCycleCost& c) { return c.yearly.perUse; }},
    {LifeCycleRow::capitalPerProcedure,
     [](const LifeCycleCost& c) { return c.perProcedure.capital; }},
    {LifeCycleRow::contractPerProcedure,
     [](const LifeCycleCost& c) { return c.perProcedure.contract; }},
    {LifeCycleRow::equipmentPerProcedure,
     [](const LifeCycleCost& c) { return c.perProcedure.reprocessingEquipment; }},
    {LifeCycleRow::perUsePerProcedure,
     [](const LifeCycleCost& c) { return c.perProcedure.perUse; }},
    {LifeCycleRow::costPerProcedure, [](const LifeCycleCost& c) { return c.costPerProcedure; }},
    {LifeCycleRow::yearlyCost, [](const LifeCycleCost& c) { return c.yearlyCost; }},
    {LifeCycleRow::threeYearCost, [](const LifeCycleCost& c) { return c.threeYearCost; }},
};

// Which view favours the proposal, as the calculator says it; none without both savings.
std::optional<std::string> favoursOf(const ComparisonExport& out) {
    const auto savings = out.lifeCycleSavings();
    if (!savings) return std::nullopt;
    return LifeCycle::favours(inGerman, NumberWriter("de"), out.currency, savings->first,
                              savings->second);
}

// The Life cycle sheet shows the calculator's life-cycle cost of each scenario, in formulas,
// zeros and the plain reason where it refuses.
void expectLifeCycleFigures(const XlsxCells& sheet, const ComparisonExport& out,
                            const std::array<const char*, 2>& reasons, double tolerance) {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        SCOPED_TRACE(tab == CalculationTab::current ? "current" : "future");
        const auto& scenario = tab == CalculationTab::current ? out.current : out.future;
        const auto result = scenario->lifeCycleCost();
        ASSERT_TRUE(result);
        const char* reason = reasons[tab == CalculationTab::current ? 0 : 1];
        EXPECT_EQ(bool(*result), *reason == 0);
        const auto* check = sheet.at(ComparisonWorkbook::lifeCycleCell(LifeCycleRow::check, tab));
        ASSERT_NE(check, nullptr);
        ASSERT_TRUE(check->formula);
        EXPECT_EQ(check->value.value_or(""), *reason ? german(reason) : "");
        const double cases = static_cast<double>(scenario->figures.inputs.noOfCases) * 12;
        const auto procedures =
            sheet.number(ComparisonWorkbook::lifeCycleCell(LifeCycleRow::procedures, tab));
        EXPECT_EQ(procedures, *result ? cases : 0);
        for (const auto& [row, part] : lifeCycleFigures) {
            const std::string cell = ComparisonWorkbook::lifeCycleCell(row, tab);
            SCOPED_TRACE(cell);
            const auto* stored = sheet.at(cell);
            ASSERT_TRUE(stored && stored->formula) << cell << " holds no formula";
            const double expected = *result ? part(**result) : 0;
            const auto value = sheet.number(cell);
            ASSERT_TRUE(value) << "no number in " << cell;
            EXPECT_NEAR(*value, expected, tolerance * std::max(1.0, std::fabs(expected)));
        }
    }
}

// Which view favours the proposal, said in the label column's row `row`; nothing there when
// the calculator says nothing.
void expectFavours(const XlsxCells& sheet, int row, const ComparisonExport& out) {
    const auto* favours = sheet.at("A" + std::to_string(row + 1));
    if (const auto expected = favoursOf(out)) {
        ASSERT_NE(favours, nullptr);
        EXPECT_EQ(favours->value, *expected);
    } else {
        EXPECT_EQ(favours, nullptr);
    }
}

void expectLifeCycle(const XlsxCells& sheet, const ComparisonExport& out,
                     const std::array<const char*, 2>& reasons, double tolerance) {
    expectLifeCycleFigures(sheet, out, reasons, tolerance);
    expectFavours(sheet, static_cast<int>(LifeCycleRow::favours), out);
}

class LifeCycleWorkbookTest : public testing::TestWithParam<LifeCycleCase> {};

TEST_P(LifeCycleWorkbookTest, LifeCycleFormulasCarryTheCalculatorsCost) {
    const LifeCycleCase& row = GetParam();
    const ComparisonExport out = lifeCycleExport(row.change);
    const auto book = written(out, TestSupport::home() / "lifecycle.xlsx");
    const auto sheet = XlsxCells::read(book, lifeCycleSheet);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetName, german("Workbook.Sheet.LifeCycle"));
    // libxlsxwriter stores a result with 16 significant digits.
    expectLifeCycle(*sheet, out, {row.currentReason, row.futureReason}, 1e-15);
    // The Model sheet says which view favours the proposal under its savings.
    const auto model = XlsxCells::read(book, modelSheet);
    ASSERT_TRUE(model);
    expectFavours(*model, static_cast<int>(ModelRow::lifeCycleFavours), out);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifeCycleWorkbookTest, testing::ValuesIn(lifeCycleCases),
                         NamedCase());

// A price too large to reckon with (a catalogue text of "1e400") is stored as 0, which a
// formula would take for a price: that scenario's reason and zeros stand without formulas.
TEST(ComparisonWorkbook, LifeCyclePriceTooLargeIsSaidWithoutFormulas) {
    const ComparisonExport out = lifeCycleExport([](ComparisonExport& out) {
        currentOf(out).lifeCyclePrices[0].value = std::numeric_limits<double>::infinity();
    });
    const auto result = out.current->lifeCycleCost();
    ASSERT_TRUE(result && !*result);
    ASSERT_EQ(result->error(), LifeCycle::Refusal::notFinite);
    const auto sheet = XlsxCells::read(
        written(out, TestSupport::home() / "lifecycle-infinite.xlsx"), lifeCycleSheet);
    ASSERT_TRUE(sheet);
    const auto* check =
        sheet->at(ComparisonWorkbook::lifeCycleCell(LifeCycleRow::check, CalculationTab::current));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->formula);
    EXPECT_EQ(check->value, german("Calculator.LifeCycle.Refused.NotFinite"));
    for (const auto& [row, part] : lifeCycleFigures) {
        const auto* figure =
            sheet->at(ComparisonWorkbook::lifeCycleCell(row, CalculationTab::current));
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->formula);
        EXPECT_EQ(sheet->number(ComparisonWorkbook::lifeCycleCell(row, CalculationTab::current)),
                  0);
    }
    // The proposal keeps its formulas.
    EXPECT_TRUE(sheet
                    ->at(ComparisonWorkbook::lifeCycleCell(LifeCycleRow::costPerProcedure,
                                                           CalculationTab::future))
                    ->formula);
}

// The worked examples over three years: current capital (30000 + 24000 + 36000) / 3, the fee
// and the equipment, and per use 0.4 × (50 + 5000/100 + 200/100) + 0.3 × (40 + 4000/50 +
// 150/50) + 0.1 × 60 + 0.1 × 900 + 0.1 × 800 = 253.7; the future's (45000 + 27000) / 3 and
// 0.6 × (40 + 5000/120 + 180/120) + 0.2 × (35 + 4000/60 + 120/60) + 0.2 × 850, over 240
// procedures a year each.
TEST(ComparisonWorkbook, LifeCycleSheetGivesTheFiguresWorkedByHand) {
    const ComparisonExport out = lifeCycleExport([](ComparisonExport&) {});
    const auto book = written(out, TestSupport::home() / "lifecycle-by-hand.xlsx");
    const auto sheet = XlsxCells::read(book, lifeCycleSheet);
    ASSERT_TRUE(sheet);
    const std::tuple<LifeCycleRow, double, double> rows[] = {
        {LifeCycleRow::procedures, 240, 240},
        {LifeCycleRow::capitalPerYear, 30000, 24000},
        {LifeCycleRow::contractPerYear, 4800, 4800},
        {LifeCycleRow::equipmentPerYear, 7200, 7200},
        {LifeCycleRow::perUsePerYear, 60888, 57752},
        {LifeCycleRow::capitalPerProcedure, 125, 100},
        {LifeCycleRow::contractPerProcedure, 20, 20},
        {LifeCycleRow::equipmentPerProcedure, 30, 30},
        {LifeCycleRow::perUsePerProcedure, 253.7, 57752.0 / 240},
        {LifeCycleRow::costPerProcedure, 428.7, 93752.0 / 240},
        {LifeCycleRow::yearlyCost, 102888, 93752},
        {LifeCycleRow::threeYearCost, 308664, 281256}};
    for (const auto& [row, current, future] : rows) {
        const auto value = [&sheet, figure = row](CalculationTab tab) {
            return sheet->number(ComparisonWorkbook::lifeCycleCell(figure, tab)).value_or(-1);
        };
        SCOPED_TRACE(ComparisonWorkbook::lifeCycleCell(row, CalculationTab::current));
        EXPECT_NEAR(value(CalculationTab::current), current, 1e-9);
        EXPECT_NEAR(value(CalculationTab::future), future, 1e-9);
    }
    // Both views favour the proposal: 566 − 365 in the maker's figures, 428.70 − 390.63 here.
    EXPECT_EQ(sheet->at("A18")->value,
              LifeCycle::favours(inGerman, NumberWriter("de"), "€", 201, 428.7 - 93752.0 / 240));
    EXPECT_NE(sheet->at("A18")->value->find("201"), std::string::npos);
    EXPECT_NE(sheet->at("A18")->value->find("38,07"), std::string::npos);
    // The rules as notes below the figures.
    EXPECT_EQ(sheet->at("A20")->value, german("Calculator.LifeCycle.Rule.Capital"));
    EXPECT_EQ(sheet->at("A23")->value, german("Calculator.LifeCycle.Rule.Budget"));
}

// The view's inputs sit below the exchange prices, editable, each reusable scope's whole
// capital with its source and title as the other prices have them; every row above stays
// where it was, and without the view the workbook has none of it.
TEST(ComparisonWorkbook, LifeCycleInputsFollowTheExchangePricesOnlyWhileTheViewIsOn) {
    ComparisonExport on = lifeCycleExport([](ComparisonExport& out) { withSettings(out, 5, 3.5); });
    ComparisonExport off = on;
    off.current->lifeCycle = off.future->lifeCycle = std::nullopt;
    off.complete();
    const auto onBook = written(on, TestSupport::home() / "view-on.xlsx");
    const auto offBook = written(off, TestSupport::home() / "view-off.xlsx");
    const auto inputs = XlsxCells::read(onBook, inputsSheet);
    const auto without = XlsxCells::read(offBook, inputsSheet);
    ASSERT_TRUE(inputs && without);

    const auto row = [](const std::string& reference) { return std::stoi(reference.substr(1)); };
    for (const auto& [reference, cell] : without->cells) {
        ASSERT_LE(row(reference), 36) << reference;
        ASSERT_NE(inputs->at(reference), nullptr) << reference;
        EXPECT_EQ(inputs->at(reference)->value, cell.value) << reference;
        EXPECT_EQ(inputs->at(reference)->formula, cell.formula) << reference;
    }
    EXPECT_EQ(inputs->at("A38")->value, german("Calculator.LifeCycle.Title"));
    EXPECT_EQ(inputs->at("A39")->value,
              german("Edit.Input.Digital.QN") + ": " + german("Workbook.LifeCycle.Capital"));
    const std::tuple<const char*, std::optional<double>, const char*, const char*> cells[] = {
        {"B39", 30000, "PDF.Assumptions.Catalogue", "digital scope capital"},
        {"B40", 24000, "PDF.Assumptions.Edited", "fibre scope capital"},
        {"B41", 36000, "Calculator.Note.UnmatchedPrice", "competitor scope capital"},
        {"C39", 45000, "PDF.Assumptions.Catalogue", "digital scope new capital"},
        {"C40", 27000, "PDF.Assumptions.Catalogue", "fibre scope new capital"},
        {"C41", std::nullopt, nullptr, nullptr}};
    for (const auto& [reference, value, source, title] : cells) {
        SCOPED_TRACE(reference);
        const std::string at = reference;
        const bool current = at[0] == 'B';
        const std::string origin = std::string(current ? "D" : "E") + at.substr(1);
        const std::string titled = std::string(current ? "F" : "G") + at.substr(1);
        if (!value) {
            EXPECT_EQ(inputs->at(at), nullptr);
            EXPECT_EQ(inputs->at(origin), nullptr);
            continue;
        }
        EXPECT_EQ(inputs->number(at), *value);
        EXPECT_EQ(inputs->at(origin)->value, german(source));
        EXPECT_EQ(inputs->at(titled)->value, title);
    }
    const std::tuple<const char*, const char*, std::optional<double>, std::optional<double>>
        settings[] = {{"42", "Calculator.LifeCycle.ServiceLife", 5, 5},
                      {"43", "Calculator.LifeCycle.ContractFee", 4800, 4800},
                      {"44", "Calculator.LifeCycle.EquipmentCost", 7200, 7200},
                      // One rate for both scenarios.
                      {"45", "Calculator.LifeCycle.DiscountRate", 3.5, std::nullopt}};
    for (const auto& [at, label, current, future] : settings) {
        SCOPED_TRACE(at);
        EXPECT_EQ(inputs->at(std::string("A") + at)->value, german(label));
        EXPECT_EQ(inputs->number(std::string("B") + at), current);
        EXPECT_EQ(inputs->number(std::string("C") + at), future);
    }
    // Every input of the view is read by the Life cycle sheet's formulas.
    const auto sheet = XlsxCells::read(onBook, lifeCycleSheet);
    ASSERT_TRUE(sheet);
    std::string formulas;
    for (const auto& [reference, cell] : sheet->cells)
        formulas += cell.formula.value_or("") + "\n";
    for (const char* read :
         {"B39", "B40", "B41", "C39", "C40", "B42", "C42", "B43", "C43", "B44", "C44", "$B$45"}) {
        EXPECT_NE(formulas.find("'" + german("Workbook.Sheet.Inputs") + "'!" + read),
                  std::string::npos)
            << read;
    }

    // A scenario whose figures lack the view's prices (a report saved before they were kept)
    // has no inputs or formulas of the view: its check says it was not calculated.
    ComparisonExport unpriced = on;
    unpriced.future->figures.lifeCyclePrices.clear();
    unpriced.complete();
    const auto unpricedBook = written(unpriced, TestSupport::home() / "view-unpriced.xlsx");
    const auto unpricedInputs = XlsxCells::read(unpricedBook, inputsSheet);
    const auto unpricedSheet = XlsxCells::read(unpricedBook, lifeCycleSheet);
    ASSERT_TRUE(unpricedInputs && unpricedSheet);
    EXPECT_EQ(unpricedInputs->number("B42"), 5);
    EXPECT_EQ(unpricedInputs->number("B45"), 3.5);
    for (const char* empty : {"C39", "E39", "C42", "C43", "C44"})
        EXPECT_EQ(unpricedInputs->at(empty), nullptr) << empty;
    EXPECT_EQ(unpricedSheet->at("C2")->value, german("Calculator.Figures.NotCalculated"));
    EXPECT_EQ(unpricedSheet->at("C15"), nullptr);
    EXPECT_EQ(unpricedSheet->number("B15"), (*on.current->lifeCycleCost())->yearlyCost);

    // Without the view: three sheets, no Model line of it.
    EXPECT_FALSE(XlsxCells::part(offBook, "xl/worksheets/sheet4.xml"));
    EXPECT_TRUE(XlsxCells::part(onBook, "xl/worksheets/sheet4.xml"));
    const auto model = XlsxCells::read(offBook, modelSheet);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->at("A23"), nullptr);
}

// Inputs of the view changed in the file itself: only a recalculation gives the new figures.
struct LifeCycleEdit {
    const char* name;
    std::vector<std::pair<std::string, double>> cells;
    std::function<void(ComparisonExport&)> change;
    std::array<const char*, 2> reasons = {"", ""};
};

const LifeCycleEdit lifeCycleEdits[] = {
    {"EditedCurrentServiceLife",
     {{"B42", 7}},
     [](ComparisonExport& out) { out.current->lifeCycle->serviceLifeYears = 7; }},
    {"EditedDiscountRate",
     {{"B45", 2.5}},
     [](ComparisonExport& out) { withSettings(out, 3, 2.5); }},
    {"EditedFutureCapitalAndSwitchedOffItsContract",
     {{"C39", 50000}, {"C12", 0}},
     [](ComparisonExport& out) {
         futureOf(out).lifeCyclePrices[0].value = 50000;
         futureOf(out).inputs.serviceContract = false;
         futureOf(out).exchange = {6500, 5200};
     }},
    {"EditedFractionalServiceLifeRefused",
     {{"C42", 2.5}},
     [](ComparisonExport& out) { out.future->lifeCycle->serviceLifeYears = 0; },
     {"", "Calculator.LifeCycle.Refused.ServiceLife"}},
    {"EditedZeroMtrOfAScopeInUseRefused",
     {{ComparisonWorkbook::inputCell(Figure::mtrFibre, CalculationTab::future), 0}},
     [](ComparisonExport& out) { futureOf(out).mtr[1] = 0; },
     {"", "Calculator.LifeCycle.Refused.NoRepairInterval"}},
};

std::string lifeCycleBookName(const char* rule) {
    return "LifeCycle" + std::string(rule) + ".xlsx";
}

// The life-cycle books for LibreOffice to recalculate in the same start as the others: one
// per case, then the edited ones.
std::vector<fs::path> lifeCycleBooks(const fs::path& in) {
    std::vector<fs::path> books;
    for (const auto& row : lifeCycleCases)
        books.push_back(written(lifeCycleExport(row.change), in / lifeCycleBookName(row.rule)));
    const fs::path original =
        written(lifeCycleExport([](ComparisonExport&) {}), in / "lifecycle-original.xlsx");
    for (const auto& edit : lifeCycleEdits) {
        fs::path book = original;
        for (size_t i = 0; i < edit.cells.size(); ++i) {
            const fs::path next = in / (i + 1 == edit.cells.size()
                                            ? lifeCycleBookName(edit.name)
                                            : std::string(edit.name) + ".step" + std::to_string(i));
            EXPECT_TRUE(XlsxCells::withNumber(book, inputsSheet, edit.cells[i].first,
                                              edit.cells[i].second, next));
            book = next;
        }
        books.push_back(book);
    }
    return books;
}

void expectLifeCycleRecalculated(const fs::path& out) {
    for (const auto& row : lifeCycleCases) {
        SCOPED_TRACE(row.rule);
        const auto sheet = XlsxCells::read(out / lifeCycleBookName(row.rule), lifeCycleSheet);
        ASSERT_TRUE(sheet);
        expectLifeCycle(*sheet, lifeCycleExport(row.change), {row.currentReason, row.futureReason},
                        1e-12);
    }
    for (const auto& edit : lifeCycleEdits) {
        SCOPED_TRACE(edit.name);
        const auto sheet = XlsxCells::read(out / lifeCycleBookName(edit.name), lifeCycleSheet);
        ASSERT_TRUE(sheet);
        // The favours sentence is a text as exported, which does not follow edits.
        expectLifeCycleFigures(*sheet, lifeCycleExport(edit.change), edit.reasons, 1e-12);
    }
}

TEST(ComparisonWorkbook, LibreOfficeRecalculatesTheCalculatorsFigures) {
    if (!LibreOffice::installed()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook's formulas are not "
                        "recalculated here";
    }
    const fs::path in = TestSupport::home() / "books";
    const fs::path out = TestSupport::home() / "recalculated";
    std::vector<fs::path> books;
    for (const auto& row : workbookCases)
        books.push_back(written(caseExport(row), in / (std::string(row.rule) + ".xlsx")));

    // Inputs changed in the file itself, the stored results left stale: only a
    // recalculation gives the new figures.
    struct Edit {
        const char* name;
        std::vector<std::pair<std::string, double>> cells;
        std::function<void(ComparisonExport&)> change;
    };
    const Edit edits[] = {
        {"ChangedCurrentCapital",
         {{ComparisonWorkbook::inputCell(Figure::capital, CalculationTab::current), 90000}},
         [](ComparisonExport& changed) { currentOf(changed).capital = 90000; }},
        {"ChangedFutureCapitalIsHalved",
         {{ComparisonWorkbook::inputCell(Figure::capital, CalculationTab::future), 80000}},
         [](ComparisonExport& changed) { futureOf(changed).capital = 40000; }},
        {"ChangedShares",
         {{"B6", 30}, {"B7", 40}},
         [](ComparisonExport& changed) {
             currentOf(changed).inputs.digitalQN = "30";
             currentOf(changed).inputs.fiber = "40";
         }},
        {"ChangedMtrAndCases",
         {{ComparisonWorkbook::inputCell(Figure::mtrFibre, CalculationTab::future), 75},
          {"B11", 35}},
         [](ComparisonExport& changed) {
             futureOf(changed).mtr[1] = 75;
             currentOf(changed).inputs.noOfCases = 35;
         }},
        {"ChangedFutureCapitalFactor",
         {{"C30", 1}},
         [](ComparisonExport& changed) { futureOf(changed).capital *= 2; }},
        {"ChangedCasesOfTheTotals",
         {{"B14", 35}},
         [](ComparisonExport& changed) { changed.comparison.noOfcasesPerMonth = 35; }},
        // The switch picks the other exchange prices, as a calculation with it off would.
        {"SwitchedOffTheCurrentContract",
         {{"B12", 0}},
         [](ComparisonExport& changed) {
             currentOf(changed).inputs.serviceContract = false;
             currentOf(changed).exchange = {6500, 5200};
         }},
        {"ChangedThePriceWithoutContractAndSwitchedToIt",
         {{"C34", 7000}, {"C12", 0}},
         [](ComparisonExport& changed) {
             futureOf(changed).inputs.serviceContract = false;
             futureOf(changed).exchange = {7000, 5200};
         }},
    };
    const fs::path original = written(caseExport(workbookCases[0]), in / "original.xlsx");
    for (const auto& edit : edits) {
        fs::path book = original;
        for (size_t i = 0; i < edit.cells.size(); ++i) {
            const fs::path next =
                in / (std::string(edit.name) +
                      (i + 1 == edit.cells.size() ? ".xlsx" : ".step" + std::to_string(i)));
            ASSERT_TRUE(XlsxCells::withNumber(book, inputsSheet, edit.cells[i].first,
                                              edit.cells[i].second, next));
            book = next;
        }
        books.push_back(book);
    }
    for (auto& book : lifeCycleBooks(in))
        books.push_back(std::move(book));
    ASSERT_TRUE(LibreOffice::recalculate(books, out, TestSupport::home() / "libreoffice-home"))
        << TestSupport::readFile(TestSupport::home() / "libreoffice-home" / "soffice.log");

    for (const auto& row : workbookCases) {
        SCOPED_TRACE(row.rule);
        const auto model = XlsxCells::read(out / (std::string(row.rule) + ".xlsx"), modelSheet);
        ASSERT_TRUE(model);
        expectFigures(*model, caseExport(row), 1e-12);
        expectChecks(*model, row);
    }
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        ComparisonExport changed = workedExamples();
        edit.change(changed);
        const auto model = XlsxCells::read(out / (std::string(edit.name) + ".xlsx"), modelSheet);
        ASSERT_TRUE(model);
        expectFigures(*model, asCalculated(changed), 1e-12);
    }
    expectLifeCycleRecalculated(out);
}

}  // namespace

// What a committee prints: every sheet one landscape A4 page wide, with the catalogue's date
// and the page number at the foot of each page (the worked example printed as 11 portrait
// pages, labels on one and values on the next). The life-cycle view is on, so its sheet
// prints too.
TEST(ComparisonWorkbook, PrintsEachSheetOneLandscapePageWide) {
    if (!LibreOffice::installed()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ComparisonExport examples = lifeCycleExport([](ComparisonExport&) {});
    examples.country = "Frankreich";
    const fs::path book = written(examples, TestSupport::home() / "print" / "worked.xlsx");
    const fs::path out = TestSupport::home() / "printed";
    ASSERT_TRUE(LibreOffice::print({book}, out, TestSupport::home() / "libreoffice-print"));
    const fs::path pdf = out / "worked.pdf";
    const int pages = PdfPages::count(pdf);
    ASSERT_GE(pages, 4);
    // Long texts wrap, so the sheets run longer, never wider.
    EXPECT_LE(pages, 10);
    const std::string footer =
        "Frankreich · " + german("Workbook.Catalogue.LastUpdate") + " 2026-11-30";
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto [width, height] = PdfPages::size(pdf, page);
        EXPECT_NEAR(width, 842, 1);
        EXPECT_NEAR(height, 595, 1);
        const std::string text = PdfPages::text(pdf, page);
        EXPECT_NE(text.find(footer), std::string::npos) << text;
        EXPECT_TRUE(PdfPages::showsPageNumber(text, page, pages)) << text;
    }
    // The Inputs sheet's widest column, the titles the future's figures were looked up by, is
    // on one of the Inputs sheet's pages, under the scenarios' headings repeated there.
    std::string inputs;
    for (int page = 1; page <= 3 && inputs.find("looked up as, \"figure\" 10") == std::string::npos;
         ++page)
        inputs = PdfPages::text(pdf, page);
    EXPECT_NE(inputs.find(german("Calculator.Future.Usage")), std::string::npos) << inputs;
    EXPECT_NE(inputs.find("looked up as, \"figure\" 10"), std::string::npos) << inputs;
    // The Life cycle sheet is the last, its future column on the page of its labels.
    std::string lifeCycle;
    for (int page = pages;
         page > 0 &&
         lifeCycle.find(german("Calculator.LifeCycle.ThreeYearCost")) == std::string::npos;
         --page)
        lifeCycle = PdfPages::text(pdf, page);
    EXPECT_NE(lifeCycle.find(german("Calculator.LifeCycle.ThreeYearCost")), std::string::npos)
        << lifeCycle;
    EXPECT_NE(lifeCycle.find(german("Calculator.Future.Usage")), std::string::npos) << lifeCycle;
}

// Printed through LibreOffice, no sheet shrinks its text below 8 points to fit the page's width:
// long labels, notes, rules and looked-up titles wrap in their columns (the worked example with
// the life-cycle view printed three of its five pages at 3 to 4 points). The contract switches
// read alike in the language, whether offered for change or not (they printed "TRUE" and "1"
// in LibreOffice's own language and form), and the dates are written in the language's form.
TEST(ComparisonWorkbook, PrintsLegiblyWithTheSwitchesAlike) {
    if (!LibreOffice::installed()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ComparisonExport examples = lifeCycleExport([](ComparisonExport&) {});
    // The current scenario's figures lack the other contract's exchange prices: its switch is
    // not offered for change.
    examples.current->figures.otherExchange.clear();
    // The download time as the app stores it.
    const fs::path book =
        written(examples, TestSupport::home() / "legible" / "worked.xlsx", "14.12.2026, 07:23 AM");
    const fs::path out = TestSupport::home() / "legible-printed";
    ASSERT_TRUE(LibreOffice::print({book}, out, TestSupport::home() / "libreoffice-legible"));
    const fs::path pdf = out / "worked.pdf";
    const auto sizes = PdfPages::fontSizes(pdf);
    ASSERT_FALSE(sizes.empty());
    for (const auto& [page, size] : sizes)
        EXPECT_GE(size, 8) << "page " << page;

    const std::string inputs = PdfPages::text(pdf, 1);
    const std::regex word("\\b" + german("Workbook.True") + "\\b");
    const auto shown = std::distance(std::sregex_iterator(inputs.begin(), inputs.end(), word),
                                     std::sregex_iterator());
    // The label names the word once, each scenario's switch shows it.
    EXPECT_EQ(shown, 3) << inputs;
    EXPECT_EQ(inputs.find("TRUE"), std::string::npos) << inputs;
    // The download time in German, on the clock of 24 hours (it printed "07:23 AM").
    EXPECT_NE(inputs.find("14.12.2026, 07:23"), std::string::npos) << inputs;
    for (int page = 1; page <= PdfPages::count(pdf); ++page) {
        const std::string text = PdfPages::text(pdf, page);
        EXPECT_FALSE(std::regex_search(text, std::regex("\\b(AM|PM)\\b"))) << text;
    }
}

// The file's numbers are a spreadsheet's, whatever the desktop's locale: under a German or
// French one the writer's printf put "0,5" into the file.
TEST(ComparisonWorkbook, NumbersAreWrittenAlikeUnderEveryDesktopLocale) {
    std::optional<std::string> first;
    for (const char* desktop : desktopLocales) {
        SCOPED_TRACE(desktop);
        const ProcessLocale locale(desktop);
        ASSERT_TRUE(locale.installed()) << desktop << " is not installed: run scripts/setup";
        const auto sheet = XlsxCells::part(
            written(asCalculated(workedExamples()), TestSupport::home() / "locale.xlsx"),
            "xl/worksheets/sheet1.xml");
        ASSERT_TRUE(sheet);
        EXPECT_NE(sheet->find("<v>0.5</v>"), std::string::npos);
        if (!first) first = sheet;
        EXPECT_EQ(*sheet, *first);
    }
}

// Both exchange prices of each scope on the Inputs sheet, the row the model reads picking one
// by the service-contract switch; a report saved without the other prices keeps its one price
// and the Model sheet says the switch cannot move it.
TEST(ComparisonWorkbook, ContractSwitchPicksTheExchangePrice) {
    const auto inputs = XlsxCells::read(
        written(asCalculated(workedExamples()), TestSupport::home() / "switch.xlsx"), inputsSheet);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->at("B12")->type, "b");
    EXPECT_EQ(inputs->at("B12")->value, "1");
    const auto digital =
        ComparisonWorkbook::inputCell(Figure::exchangeDigital, CalculationTab::current);
    ASSERT_TRUE(inputs->at(digital)->formula);
    EXPECT_EQ(*inputs->at(digital)->formula, "IF(B12,B33,B34)");
    EXPECT_EQ(inputs->number(digital), 5000);
    const auto fibre = ComparisonWorkbook::inputCell(Figure::exchangeFibre, CalculationTab::future);
    EXPECT_EQ(*inputs->at(fibre)->formula, "IF(C12,C35,C36)");
    // With the contract as used, then without it as looked up beside it.
    const std::tuple<const char*, double, const char*> rows[] = {
        {"33", 5000, "looked up as, \"figure\" 8"},
        {"34", 6500, "exchange without contract, digital"},
        {"35", 4000, "looked up as, \"figure\" 9"},
        {"36", 5200, "exchange without contract, fibre"}};
    for (const auto& [row, value, title] : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(inputs->number(std::string("B") + row), value);
        EXPECT_EQ(inputs->number(std::string("C") + row), value);
        EXPECT_EQ(inputs->at(std::string("F") + row)->value, title);
        EXPECT_EQ(inputs->at(std::string("D") + row)->value, german("PDF.Assumptions.Catalogue"));
    }
    EXPECT_NE(inputs->at("A34")->value->find(german("Workbook.Exchange.WithoutContract")),
              std::string::npos);

    ComparisonExport saved = asCalculated(workedExamples());
    saved.current->figures.otherExchange.clear();
    const auto book = written(saved, TestSupport::home() / "fixed.xlsx");
    const auto fixed = XlsxCells::read(book, inputsSheet);
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->at(digital)->formula);
    EXPECT_EQ(fixed->number(digital), 5000);
    EXPECT_EQ(fixed->at("B33"), nullptr);
    EXPECT_EQ(fixed->number("C33"), 5000);
    const auto model = XlsxCells::read(book, modelSheet);
    ASSERT_TRUE(model);
    const auto note =
        ComparisonWorkbook::modelCell(ModelRow::exchangeFixedNote, CalculationTab::current);
    EXPECT_EQ(model->at("A" + note.substr(1))->value, german("Workbook.Model.Note.ExchangeFixed"));
    const auto switchable = XlsxCells::read(TestSupport::home() / "switch.xlsx", modelSheet);
    EXPECT_EQ(switchable->at("A" + note.substr(1)), nullptr);
}

// The Model sheet says what its figures count and how, below them, as the report's
// assumptions page does.
TEST(ComparisonWorkbook, ModelSheetSaysWhatItsFiguresCount) {
    const auto model = XlsxCells::read(
        written(asCalculated(workedExamples()), TestSupport::home() / "scope.xlsx"), modelSheet);
    ASSERT_TRUE(model);
    std::vector<std::string> labels;
    for (const auto& [reference, cell] : model->cells) {
        if (reference.front() == 'A' && cell.value) labels.push_back(*cell.value);
    }
    for (const auto& statement : ModelScope::lines(inGerman)) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), statement), labels.end()) << statement;
    }
}
