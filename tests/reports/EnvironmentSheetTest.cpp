#include "reports/EnvironmentSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "LibreOffice.h"
#include "NamedCase.h"
#include "TestSupport.h"
#include "WorkedExampleFigures.h"
#include "XlsxCells.h"
#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/UserDefaults.h"
#include "reports/ComparisonWorkbook.h"
#include "session/LocalizationSystem.h"

namespace {

namespace fs = std::filesystem;
using FigureRow = EnvironmentSheet::FigureRow;
using Scope = EnvironmentParameter::Scope;
using Quantity = EnvironmentParameter::Quantity;

constexpr int inputsSheet = 0;
// After Inputs, Model and Sensitivity, with the life-cycle view off.
constexpr int environmentSheet = 3;

// The workbook's labels in German: its sheet names are not plain ASCII.
const TextLookup& inGerman() {
    static UserDefaults defaults(TestSupport::home() / "environment-sheet-language.json");
    static LocalizationSystem localization(defaults);
    static const TextLookup lookup = [] {
        localization.setLanguage("de");
        return localization.lookup();
    }();
    return lookup;
}

std::string german(const std::string& key) {
    return inGerman().text(key);
}

EnvironmentParameter parameter(Scope scope, Quantity quantity) {
    for (const auto& each : EnvironmentParameter::all()) {
        if (each.scope() == scope && each.quantity() == quantity) return each;
    }
    ADD_FAILURE() << "no such input";
    return EnvironmentParameter::all().front();
}

// The worked examples (current 40 % digital, 30 % fibre, 10 % of each other scope; future 60 %
// digital, 20 % fibre, 20 % single use; 20 cases a month) with the view on, `change` made to
// its settings or runs before the value is completed, as the calculator completes it.
ComparisonExport withView(const std::function<void(ComparisonExport&)>& change) {
    ComparisonExport out;
    out.current = ComparisonExport::Scenario{WorkedExamples::currentFigures(), {}};
    out.future = ComparisonExport::Scenario{WorkedExamples::futureFigures(), {}};
    for (auto* scenario : {&out.current, &out.future})
        (*scenario)->cost = (*scenario)->figures.costPerMonth(20);
    out.comparison.noOfcasesPerMonth = 20;
    out.currency = "€";
    out.environment = EnvironmentPreset::settings(EnvironmentSettings::Preset::davis2018);
    change(out);
    out.complete();
    return out;
}

void set(ComparisonExport& out, Scope scope, Quantity quantity, double value) {
    parameter(scope, quantity).value(*out.environment) = value;
}

fs::path written(const ComparisonExport& out, const fs::path& file) {
    const auto bytes = ComparisonWorkbook(out, "2026-11-30", inGerman()).bytes();
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error());
    if (bytes) TestSupport::writeFile(file, *bytes);
    return file;
}

const std::pair<FigureRow, double EnvironmentFootprint::Figures::*> figureRows[] = {
    {FigureRow::co2ePerProcedure, &EnvironmentFootprint::Figures::co2ePerProcedure},
    {FigureRow::wastePerProcedure, &EnvironmentFootprint::Figures::wastePerProcedure},
    {FigureRow::co2ePerYear, &EnvironmentFootprint::Figures::co2ePerYear},
    {FigureRow::wastePerYear, &EnvironmentFootprint::Figures::wastePerYear},
    {FigureRow::co2eOverThreeYears, &EnvironmentFootprint::Figures::co2eOverThreeYears},
    {FigureRow::wasteOverThreeYears, &EnvironmentFootprint::Figures::wasteOverThreeYears}};

// The sheet shows what the value worked out: each scenario's figures or its reason with
// zeros, and the difference while both have figures.
void expectFigures(const XlsxCells& sheet, const ComparisonExport& out, double tolerance) {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        SCOPED_TRACE(tab == CalculationTab::current ? "current" : "future");
        const auto& result =
            (tab == CalculationTab::current ? out.current : out.future)->environmentResult;
        ASSERT_TRUE(result);
        const auto* check = sheet.at(EnvironmentSheet::cell(FigureRow::check, tab));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->value.value_or(""),
                  *result ? "" : german(std::string(Environment::reasonKey(result->error()))));
        for (const auto& [row, member] : figureRows) {
            const std::string cell = EnvironmentSheet::cell(row, tab);
            const double expected = *result ? (**result).figures.*member : 0.0;
            ASSERT_TRUE(sheet.number(cell)) << cell;
            EXPECT_NEAR(*sheet.number(cell), expected, tolerance * std::max(1.0, expected)) << cell;
        }
    }
    for (const auto& [row, member] : figureRows) {
        const std::string cell = EnvironmentSheet::differenceCell(row);
        if (!out.environmentDifference) {
            ASSERT_NE(sheet.at(cell), nullptr) << cell;
            EXPECT_EQ(sheet.at(cell)->value.value_or(""), "") << cell;
            continue;
        }
        const double expected = (*out.environmentDifference).*member;
        ASSERT_TRUE(sheet.number(cell)) << cell;
        EXPECT_NEAR(*sheet.number(cell), expected, tolerance * std::max(1.0, std::fabs(expected)))
            << cell;
    }
}

struct SheetCase {
    const char* rule;
    std::function<void(ComparisonExport&)> change;
};

const SheetCase sheetCases[] = {
    {"DavisPreset", [](ComparisonExport&) {}},
    {"ThonePreset",
     [](ComparisonExport& out) {
         out.environment = EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
     }},
    {"GridCarbonOfReprocessingCounts",
     [](ComparisonExport& out) {
         set(out, Scope::site, Quantity::gridFactor, 0.4);
         set(out, Scope::digital, Quantity::reprocessingKwh, 1.5);
         set(out, Scope::fibre, Quantity::reprocessingKwh, 0.5);
         set(out, Scope::digital, Quantity::emissionsPerRepair, 12);
         set(out, Scope::velmoraSingleUse, Quantity::packagingMass, 0.1);
     }},
    // The proposal has no competitor's scope, so what that scope lasts does not refuse it.
    {"OnlyTheMixWithAScopeOfNoUsesIsRefused",
     [](ComparisonExport& out) { set(out, Scope::competitorReusable, Quantity::usesPerLife, 0); }},
    {"NegativeInputOfAScopeInUseIsRefused",
     [](ComparisonExport& out) {
         set(out, Scope::velmoraSingleUse, Quantity::disposalPerUse, -1);
     }},
    {"RepairEmissionsWithoutAnIntervalAreRefused",
     [](ComparisonExport& out) {
         set(out, Scope::fibre, Quantity::emissionsPerRepair, 5);
         set(out, Scope::fibre, Quantity::usesBetweenRepairs, 0);
     }},
};

class EnvironmentSheetTest : public testing::TestWithParam<SheetCase> {};

TEST_P(EnvironmentSheetTest, StoredResultsAreTheCalculatorsFigures) {
    const ComparisonExport out = withView(GetParam().change);
    const auto sheet =
        XlsxCells::read(written(out, TestSupport::home() / "environment.xlsx"), environmentSheet);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetName, german("Workbook.Sheet.Environment"));
    // libxlsxwriter stores a result with 16 significant digits.
    expectFigures(*sheet, out, 1e-14);
    for (const auto& [row, member] : figureRows)
        EXPECT_TRUE(sheet->at(EnvironmentSheet::cell(row, CalculationTab::current))->formula);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentSheetTest, testing::ValuesIn(sheetCases), NamedCase());

TEST(EnvironmentSheet, NoSheetWhileTheViewIsOff) {
    ComparisonExport out = withView([](ComparisonExport& out) { out.environment.reset(); });
    EXPECT_FALSE(XlsxCells::read(written(out, TestSupport::home() / "off.xlsx"), environmentSheet));
}

// A reader changes an input in the file, the stored results left stale: LibreOffice's
// recalculation gives what the calculator gives for the changed input, and every case's
// figures as exported.
TEST(EnvironmentSheet, LibreOfficeRecalculatesTheCalculatorsFigures) {
    if (!LibreOffice::installed()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const fs::path in = TestSupport::home() / "environment-books";
    const fs::path out = TestSupport::home() / "environment-recalculated";
    std::vector<fs::path> books;
    for (const auto& row : sheetCases)
        books.push_back(written(withView(row.change), in / (std::string(row.rule) + ".xlsx")));
    struct Edit {
        const char* name;
        int sheet;
        std::string cell;
        double value;
        std::function<void(ComparisonExport&)> change;
    };
    const Edit edits[] = {
        {"ChangedGridFactor", environmentSheet,
         EnvironmentSheet::inputCell(parameter(Scope::site, Quantity::gridFactor)), 0.5,
         [](ComparisonExport& out) {
             set(out, Scope::site, Quantity::gridFactor, 0.5);
             set(out, Scope::digital, Quantity::reprocessingKwh, 2);
         }},
        {"ChangedUsesPerLife", environmentSheet,
         EnvironmentSheet::inputCell(parameter(Scope::fibre, Quantity::usesPerLife)), 60,
         [](ComparisonExport& out) {
             set(out, Scope::digital, Quantity::reprocessingKwh, 2);
             set(out, Scope::fibre, Quantity::usesPerLife, 60);
         }},
        {"ChangedCurrentCases", inputsSheet, "B11", 35,
         [](ComparisonExport& out) {
             set(out, Scope::digital, Quantity::reprocessingKwh, 2);
             out.current->figures.inputs.noOfCases = 35;
         }},
    };
    // Each edit made alone on a book whose reprocessing energy would count at a grid factor
    // above 0, so that the grid factor's edit shows.
    const fs::path original = written(withView([](ComparisonExport& out) {
                                          set(out, Scope::digital, Quantity::reprocessingKwh, 2);
                                      }),
                                      in / "original.xlsx");
    for (const auto& edit : edits) {
        const fs::path book = in / (std::string(edit.name) + ".xlsx");
        ASSERT_TRUE(XlsxCells::withNumber(original, edit.sheet, edit.cell, edit.value, book));
        books.push_back(book);
    }
    ASSERT_TRUE(LibreOffice::recalculate(books, out, TestSupport::home() / "libreoffice-env"))
        << TestSupport::readFile(TestSupport::home() / "libreoffice-env" / "soffice.log");
    for (const auto& row : sheetCases) {
        SCOPED_TRACE(row.rule);
        const auto sheet =
            XlsxCells::read(out / (std::string(row.rule) + ".xlsx"), environmentSheet);
        ASSERT_TRUE(sheet);
        expectFigures(*sheet, withView(row.change), 1e-12);
    }
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        const auto sheet =
            XlsxCells::read(out / (std::string(edit.name) + ".xlsx"), environmentSheet);
        ASSERT_TRUE(sheet);
        expectFigures(*sheet, withView(edit.change), 1e-12);
    }
}

}  // namespace
