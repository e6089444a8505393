#include "reports/SaveReportViewModel.h"

#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "TestSupport.h"
#include "platform/FileLocations.h"
#include "reports/VelmoraFileManager.h"

namespace fs = std::filesystem;

namespace {

using SaveReportViewModelTest = ReportsFixture;

fs::path reportFolder() {
    return FileLocations::documents() / VelmoraFileManager::folderName;
}

}  // namespace

TEST(SaveReportViewModel, SavingNeedsACharacterInBothFields) {
    struct Case {
        const char* rule;
        std::string name;
        std::string description;
        bool enabled;
    };
    const Case cases[] = {
        {"both empty", "", "", false},
        {"no description", "Ward", "", false},
        {"no name", "", "Q3", false},
        {"blanks count as characters", " ", " ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SaveReportViewModel::canSave(c.name, c.description), c.enabled);
    }
}

TEST_F(SaveReportViewModelTest, SavingWritesTheFileFillsTheFormAndStoresTheRecord) {
    signIn("Ann.Lee@Example.com");
    chooseCountry("Deutschland", "de", "€");
    ReportForm form;
    form.write([](SyncPDF& figures) { figures = formWithFigures(3); });
    SaveReportViewModel viewModel = saveReportViewModel(form);
    std::vector<std::string> toasts;
    const auto showToast = [&](const std::string& text) { toasts.push_back(text); };
    const auto compose = [] { return std::optional<std::string>("%PDF-1.4 report"); };

    EXPECT_FALSE(viewModel.save("Dr. Who", "", compose, showToast));
    const auto saved = viewModel.save("Dr. Who", "Q3 review", compose, showToast,
                                      localTime(2026, 12, 5, 14, 7, 9));
    ASSERT_TRUE(saved && saved->location && saved->written);
    const std::string fileName =
        "Drdot Who_Q3 review_05dot12dot2026_02_07_09_anndotlee@exampledotcom.pdf";
    EXPECT_EQ(*saved->location, reportFolder() / fileName);
    EXPECT_EQ(TestSupport::readFile(*saved->location), "%PDF-1.4 report");
    EXPECT_EQ(toasts, std::vector<std::string>{"The report has been saved."});

    const SyncPDF texts = form.read();
    EXPECT_EQ(texts.user_email, "ann.lee@example.com");
    EXPECT_EQ(texts.date_time, "05.12.2026");
    EXPECT_EQ(texts.pdf_name, "Dr. Who");
    EXPECT_EQ(texts.pdf_description, "Q3 review");
    EXPECT_EQ(texts.pdf_id, fileName);
    EXPECT_EQ(texts.pdf_file, VelmoraFileManager::fileURLText(*saved->location));
    EXPECT_EQ(texts.average_cpp, formWithFigures(3).average_cpp);

    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].pdfURL, fileName);
    EXPECT_EQ(reports[0].email, "ann.lee@example.com");
    EXPECT_EQ(reports[0].pdfCreationDate, "05.12.2026");
    EXPECT_EQ(reports[0].countryID, "de");
}

TEST_F(SaveReportViewModelTest, TheSameNameTwiceADayReplacesTheFileAndKeepsBothRecords) {
    signIn("u");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    const auto ignore = [](const std::string&) {};
    const auto morning = viewModel.save(
        "Dr. Who", "Q3 review", [] { return std::optional<std::string>("morning"); }, ignore,
        localTime(2026, 12, 5, 2, 7, 9));
    const auto afternoon = viewModel.save(
        "Dr. Who", "Q3 review", [] { return std::optional<std::string>("afternoon"); }, ignore,
        localTime(2026, 12, 5, 14, 7, 9));
    ASSERT_TRUE(morning && afternoon);
    EXPECT_EQ(morning->location, afternoon->location);
    EXPECT_EQ(afternoon->location->filename(), "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf");
    EXPECT_EQ(TestSupport::readFile(*afternoon->location), "afternoon");
    EXPECT_EQ(VelmoraFileManager::savedReportURLs().size(), 1u);
    EXPECT_EQ(storedReports().size(), 2u);
}

TEST_F(SaveReportViewModelTest, WithoutAReportFolderTheRecordIsStoredWithoutAFile) {
    TestSupport::writeFile(reportFolder(), "not a folder");
    ReportForm form;
    SaveReportViewModel viewModel = saveReportViewModel(form);
    bool composed = false;
    std::vector<std::string> toasts;
    const auto saved = viewModel.save(
        "Ward", "Q3",
        [&] {
            composed = true;
            return std::optional<std::string>("%PDF");
        },
        [&](const std::string& text) { toasts.push_back(text); });
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->location);
    EXPECT_FALSE(composed);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(form.read().pdf_file, "");
    EXPECT_EQ(form.read().pdf_id, "");
    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].pdfURL, "");
    EXPECT_EQ(reports[0].email, "");
}
