#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "calculation/ScenarioFigures.h"
#include "platform/FileLocations.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "platform/UserDefaults.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ReportHistory.h"
#include "reports/ReportInputsFile.h"
#include "reports/VelmoraFileManager.h"
#include "reports/WorkbookModule.h"
#include "service/Service.h"
#include "shell/AppDependencies.h"

// The app where its workbook module cannot be loaded: this program does not link it, and
// its module folder (beside the program's own) holds no module. Exporting a workbook then
// fails, logged, and nothing already stored is touched.

namespace fs = std::filesystem;

namespace {

const std::string moduleMissing = "the workbook module cannot be loaded";

bool hasTemporaryWorkbook() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(FileLocations::temporary(), ignored)) {
        if (entry.path().filename().string().starts_with("workbook-")) return true;
    }
    return false;
}

// A report whose scenarios list every price their runs look up: one a workbook is made of.
ReportInputs reportWithEveryPrice() {
    ReportInputs report = sampleReportInputs();
    for (const auto& [saved, tab] : {std::pair{&report.current, CalculationTab::current},
                                     std::pair{&report.future, CalculationTab::future}}) {
        ScenarioFigures figures;
        figures.tab = tab;
        figures.inputs = (*saved)->inputs;
        (*saved)->prices.clear();
        for (const ScenarioFigures::Figure which : figures.lookedUp())
            (*saved)->prices.push_back({ScenarioFigures::name(which), 100, false, true});
    }
    return report;
}

}  // namespace

TEST(WorkbookFallback, AComparisonGivesNoWorkbookAndSaysWhy) {
    const Log::Capture log;
    const auto bytes = ComparisonWorkbook(ComparisonExport{}, "2026-11-30", TextLookup()).bytes();
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(), moduleMissing);
    // The module's absence is logged at the first attempt, which another test may have made.
    EXPECT_EQ(ModuleLibrary::load<WorkbookModule>(), nullptr);
    EXPECT_TRUE(log.contains("Workbook: not written: " + moduleMissing));
    EXPECT_FALSE(hasTemporaryWorkbook());
}

TEST(WorkbookFallback, AReportsWorkbookLeavesTheChosenFileAndTheReportAsTheyWere) {
    const fs::path report = FileLocations::documents() / VelmoraFileManager::folderName /
                            "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf";
    const std::string reportBytes =
        ReportInputsFile::embed(smallPdf("report"), reportWithEveryPrice()).value();
    TestSupport::writeFile(report, reportBytes);
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, {});
    history->appeared();
    ASSERT_EQ(history->numberOfRows(), 1u);
    const fs::path book = TestSupport::home() / "kept.xlsx";
    TestSupport::writeFile(book, "kept");

    const Log::Capture log;
    EXPECT_FALSE(history->exportWorkbook(0, book));
    EXPECT_TRUE(log.contains(
        "Workbook of Drdot Who_Q3 review_05dot12dot2026_02_07_09_\u2026.pdf: " + moduleMissing));
    EXPECT_EQ(TestSupport::readFile(book), "kept");
    EXPECT_EQ(TestSupport::readFile(report), reportBytes);
    EXPECT_FALSE(hasTemporaryWorkbook());
}
