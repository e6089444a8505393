#include "reports/ReportWorkbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "TestSupport.h"
#include "WorkedExamples.h"
#include "XlsxCells.h"

// A row prints as its rule (NamedCase.h), so it lives outside the unnamed namespace.
struct ReportWorkbookCase {
    const char* rule;
    std::function<void(ScenarioFigures& current, ScenarioFigures& future)> change;
    bool edited = false;
};

namespace {

using Figure = ComparisonWorkbook::Figure;
using ModelRow = ComparisonWorkbook::ModelRow;

constexpr int inputsSheet = 0;
constexpr int modelSheet = 1;

// A saved scenario as the run lists it: every figure in lookup order, the future capital
// before halving, and the results of the figures at the inputs' cases.
ReportInputs::Scenario saved(const ScenarioFigures& figures, bool edited) {
    ReportInputs::Scenario scenario;
    scenario.inputs = figures.inputs;
    for (const Figure which : figures.lookedUp()) {
        double value = figures.figure(which);
        if (which == Figure::capital && figures.tab == CalculationTab::future) value *= 2;
        scenario.prices.push_back({ScenarioFigures::name(which), value, edited, true});
    }
    scenario.results = figures.costPerMonth(static_cast<double>(figures.inputs.noOfCases));
    return scenario;
}

ReportInputs report(const ScenarioFigures& current, const ScenarioFigures& future, bool edited) {
    ReportInputs inputs;
    inputs.currency = "€";
    inputs.lastUpdate = "05.12.2026 14:07";
    inputs.current = saved(current, false);
    inputs.future = saved(future, edited);
    return inputs;
}

const ReportWorkbookCase reportCases[] = {
    {"WorkedExamples", [](ScenarioFigures&, ScenarioFigures&) {}},
    // Prices the report's form gave, which no catalogue holds.
    {"EditedPrices",
     [](ScenarioFigures&, ScenarioFigures& future) {
         future.capital = 0.5 * 47000;
         future.singleUsePrice = {870.4, 0};
         future.mtr = {80, 45};
     },
     true},
    {"OtherCasesAndNoContract",
     [](ScenarioFigures& current, ScenarioFigures& future) {
         for (auto* figures : {&current, &future}) {
             figures->inputs.noOfCases = 35;
             figures->inputs.serviceContract = false;
             figures->exchange = {6500, 5200};
         }
     }},
};

std::optional<XlsxCells> writtenSheet(const ReportInputs& inputs, int sheet) {
    const auto bytes = ReportWorkbook::bytes(inputs, TextLookup());
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    if (!bytes) return std::nullopt;
    const auto file = TestSupport::home() / "report.xlsx";
    TestSupport::writeFile(file, *bytes);
    return XlsxCells::read(file, sheet);
}

class ReportWorkbookTest : public testing::TestWithParam<ReportWorkbookCase> {};

// The Model sheet of a report's workbook shows the figures the report shows, from the
// report's own prices; the Inputs sheet lists those prices as the run looked them up.
TEST_P(ReportWorkbookTest, ModelShowsTheReportsFigures) {
    auto current = WorkedExamples::currentFigures();
    auto future = WorkedExamples::futureFigures();
    GetParam().change(current, future);
    const ReportInputs inputs = report(current, future, GetParam().edited);
    const auto model = writtenSheet(inputs, modelSheet);
    ASSERT_TRUE(model);
    const auto cases = static_cast<double>(current.inputs.noOfCases);
    for (const auto& [tab, scenario] : {std::pair{CalculationTab::current, *inputs.current},
                                        std::pair{CalculationTab::future, *inputs.future}}) {
        const ScenarioCost& cost = scenario.results;
        const double cpp = std::trunc(cost.avgCPP);
        const std::pair<ModelRow, double> shown[] = {
            {ModelRow::avgCapital, cost.avgCapital},
            {ModelRow::avgCleaningCost, cost.avgCleaningCost},
            {ModelRow::avgSingleUse, cost.avgSingleUse},
            {ModelRow::avgServiceCost, cost.avgServiceCost},
            {ModelRow::avgCPP, cost.avgCPP},
            {ModelRow::costPerProcedure, cpp},
            {ModelRow::threeYearTotal, cpp * 36 * cases},
        };
        for (const auto& [row, expected] : shown) {
            const std::string cell = ComparisonWorkbook::modelCell(row, tab);
            SCOPED_TRACE(cell);
            const auto value = model->number(cell);
            ASSERT_TRUE(value);
            EXPECT_NEAR(*value, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
        }
    }
    const double saving =
        std::trunc(inputs.current->results.avgCPP) - std::trunc(inputs.future->results.avgCPP);
    EXPECT_EQ(model->number(ComparisonWorkbook::modelCell(ModelRow::savingPerProcedure,
                                                          CalculationTab::current)),
              saving);

    const auto sheet = writtenSheet(inputs, inputsSheet);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->number(ComparisonWorkbook::inputCell(Figure::capital, CalculationTab::future)),
              future.capital * 2);
    EXPECT_EQ(sheet->number(
                  ComparisonWorkbook::inputCell(Figure::singleUseVelmora, CalculationTab::future)),
              future.singleUsePrice[0]);
    EXPECT_EQ(
        sheet->number(ComparisonWorkbook::inputCell(Figure::mtrDigital, CalculationTab::future)),
        future.mtr[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportWorkbookTest, testing::ValuesIn(reportCases), NamedCase());

// A report whose prices cannot be the figures of its run gives no workbook, and says why.
TEST(ReportWorkbookFaultsTest, PricesThatCannotBeTheRunsFiguresGiveNoWorkbook) {
    const ReportInputs examples =
        report(WorkedExamples::currentFigures(), WorkedExamples::futureFigures(), false);
    struct Fault {
        const char* rule;
        std::function<void(ReportInputs&)> change;
        const char* says;
    };
    const Fault faults[] = {
        {"a price missing", [](ReportInputs& in) { in.current->prices.pop_back(); },
         "the current scenario lists 11 prices, its run looks up 12"},
        {"a price too many",
         [](ReportInputs& in) {
             in.future->prices.push_back({"extra", 1, false, true});
         },
         "the future scenario lists 12 prices, its run looks up 11"},
        {"a price not a number",
         [](ReportInputs& in) {
             in.future->prices[4].value = std::numeric_limits<double>::infinity();
         },
         "the future scenario's price \"singleUseVelmora\" is not a number"},
        // The lists kept beside the run's prices are stored in cells too.
        {"an exchange price of the other contract not a number",
         [](ReportInputs& in) {
             in.current->otherExchange = {{"digital without", 6500, false, false},
                                          {"fibre without", std::nan(""), false, false}};
         },
         "the current scenario's price \"fibre without\" is not a number"},
        {"a life-cycle price not a number",
         [](ReportInputs& in) {
             in.future->lifeCyclePrices = {
                 {"digital", 30000, false, false},
                 {"fibre", std::numeric_limits<double>::infinity(), false, false},
                 {"", 0, false, false},
                 {"fee", 0, false, false}};
         },
         "the future scenario's price \"fibre\" is not a number"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.rule);
        ReportInputs inputs = examples;
        fault.change(inputs);
        const auto bytes = ReportWorkbook::bytes(inputs, TextLookup());
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error(), fault.says);
    }
}

// The exchange prices of the other contract, when the report kept them, give the workbook's
// switch both prices; a report saved before they were kept keeps its one price.
TEST(ReportWorkbookFaultsTest, TheOtherContractsExchangePricesReachTheSwitch) {
    ReportInputs inputs =
        report(WorkedExamples::currentFigures(), WorkedExamples::futureFigures(), false);
    inputs.current->otherExchange = {{"digital without", 6500, false, false},
                                     {"fibre without", 5200, false, false}};
    const auto sheet = writtenSheet(inputs, inputsSheet);
    ASSERT_TRUE(sheet);
    const auto digital = [](CalculationTab tab) {
        return ComparisonWorkbook::inputCell(Figure::exchangeDigital, tab);
    };
    ASSERT_TRUE(sheet->at(digital(CalculationTab::current))->formula);
    EXPECT_EQ(sheet->number("B34"), 6500);
    EXPECT_EQ(sheet->at("F34")->value, "digital without");
    EXPECT_FALSE(sheet->at(digital(CalculationTab::future))->formula);
    EXPECT_EQ(sheet->at("C34"), nullptr);
}

// A report of one scenario still gives its workbook.
TEST(ReportWorkbookFaultsTest, AReportOfOneScenarioGivesItsWorkbook) {
    ReportInputs inputs =
        report(WorkedExamples::currentFigures(), WorkedExamples::futureFigures(), false);
    inputs.future.reset();
    const auto comparison = ReportWorkbook::comparison(inputs);
    ASSERT_TRUE(comparison);
    EXPECT_FALSE(comparison->future);
    EXPECT_EQ(comparison->comparison.noOfcasesPerMonth, 20);
    EXPECT_TRUE(ReportWorkbook::bytes(inputs, TextLookup()));
}

}  // namespace

// Texts from outside reach the workbook: a report's country and catalogue date, a price's
// title. Whatever they hold (an escape, a bell, U+FFFE, a lone surrogate, a spelt escape),
// every XML part of the file stays well-formed, the cells read back as written
// (OOXML's "_xHHHH_") and the footer, which takes no escape, shows U+FFFD.
TEST(ReportWorkbookFaultsTest, ControlCharactersInItsTextsLeaveEveryPartWellFormed) {
    ReportInputs inputs =
        report(WorkedExamples::currentFigures(), WorkedExamples::futureFigures(), false);
    inputs.countryName = "Fr\x1B[2Jance\x07";
    inputs.countryCode = "FR";
    inputs.lastUpdate = "05.12.2026\x1B]52;c;eA==\x07";
    const std::string title = inputs.current->prices.front().title;
    inputs.current->prices.front().title += "\xEF\xBF\xBE\xED\xA0\x80 _x0041_ \U0001F600";
    const auto bytes = ReportWorkbook::bytes(inputs, TextLookup());
    ASSERT_TRUE(bytes) << bytes.error();
    const auto book = TestSupport::home() / "controls.xlsx";
    TestSupport::writeFile(book, *bytes);

    const auto malformed = XlsxCells::malformedParts(book);
    ASSERT_TRUE(malformed);
    EXPECT_EQ(*malformed, std::vector<std::string>());
    const auto sheet = XlsxCells::read(book, inputsSheet);
    ASSERT_TRUE(sheet);
    std::vector<std::string> texts;
    for (const auto& [reference, cell] : sheet->cells) {
        if (cell.value) texts.push_back(*cell.value);
    }
    const auto shown = [&texts](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(shown("Fr_x001B_[2Jance_x0007_"));
    EXPECT_TRUE(
        shown(title + "_xFFFE_\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD _x005F_x0041_ \U0001F600"));
    const auto footer = XlsxCells::part(book, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(footer);
    EXPECT_NE(footer->find("Fr\xEF\xBF\xBD[2Jance\xEF\xBF\xBD"), std::string::npos) << *footer;
}
