#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "CatalogueFixture.h"
#include "NamedCase.h"
#include "ReportsFixture.h"
#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "calculation/LifeCycleDefaults.h"
#include "calculation/UserEditedPriceInput.h"
#include "platform/FileLocations.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "reports/PDFHistoryViewModel.h"
#include "reports/ReportDisplayInfo.h"
#include "reports/ReportHistory.h"
#include "reports/VelmoraFileManager.h"
#include "service/Service.h"
#include "shell/AppDependencies.h"

namespace fs = std::filesystem;

namespace {

using ReportHistoryTest = ReportsFixture;

const fs::path folder = "/documents/Velmora";
const fs::path drWho = folder / "Drdot Who_Q3 review_05dot12dot2026_02_07_09_u.pdf";
const fs::path ward = folder / "Ward 3_Budget_06dot12dot2026_11_00_00_u.pdf";
const fs::path notes = folder / "notes.txt";
const fs::path overview = folder / "Übersicht_Q4_07dot12dot2026_09_00_00_u.pdf";
const fs::path summer = folder / "Bilan d'été_Q3_08dot12dot2026_10_00_00_u.pdf";

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> found;
    for (const auto& path : paths)
        found.push_back(path.filename().string());
    return found;
}

}  // namespace

TEST(ReportDisplayInfo, NameDescriptionAndDateComeFromTheFileName) {
    struct Case {
        const char* rule;
        fs::path file;
        ReportDisplayInfo shown;
    };
    const Case cases[] = {
        {"a saved report", drWho, {"Drdot Who", "Q3 review", "05.12.2026", drWho}},
        {"an underscore in the name shifts the parts",
         folder / "A_B_C_05dot12dot2026_02_07_09_u.pdf",
         {"A", "B", "C", folder / "A_B_C_05dot12dot2026_02_07_09_u.pdf"}},
        {"a foreign file cannot be read", notes, {}},
        {"two parts cannot be read", folder / "a_b.pdf", {}},
        {"every .pdf goes, wherever it is",
         folder / "x.pdfy_d_1dot2.pdf",
         {"xy", "d", "1.2", folder / "x.pdfy_d_1dot2.pdf"}},
        {"empty parts count", folder / "__.pdf", {"", "", "", folder / "__.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(reportDisplayInfo(c.file), c.shown);
    }
}

struct SearchCase {
    const char* rule;
    std::string searched;
    std::vector<std::string> shown;
};

class PDFHistorySearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(PDFHistorySearchTest, SearchMatchesFileNamesInAnyCase) {
    const PDFHistoryViewModel model{{ward, notes, drWho, overview, summer}, GetParam().searched};
    EXPECT_EQ(names(model.filteredPDFs()), GetParam().shown);
}

const SearchCase searchCases[] = {
    {"NoSearchShowsEverythingInFolderOrder", "", names({ward, notes, drWho, overview, summer})},
    {"AWordOfTheDescription", "review", names({drWho})},
    {"ADateAsTypedMatchesNothingTheNameHoldsDot", "05.12", {}},
    {"DotInCapitalsMatchesEveryReportFile", "DOT", names({ward, drWho, overview, summer})},
    {"CaseDoesNotMatter", "NOTES.TXT", names({notes})},
    {"TheFolderIsNotSearched", "Velmora", {}},
    {"CaseDoesNotMatterBeyondAToZ", "übersicht", names({overview})},
    {"CapitalsBeyondAToZFindSmallLetters", "ÉTÉ", names({summer})},
    // "u" and a combining diaeresis, as some keyboards type it.
    {"ADecomposedLetterFindsTheComposedOne", "u\u0308bersicht", names({overview})},
};
INSTANTIATE_TEST_SUITE_P(PDFHistoryViewModel, PDFHistorySearchTest, testing::ValuesIn(searchCases),
                         NamedCase());

TEST_F(ReportHistoryTest, RowsFollowTheFolderAndTheSearchUntilTheNextAppearance) {
    RunLoop loop;
    std::vector<bool> syncEnabled;
    auto history = ReportHistory::create(
        std::make_shared<Service>(HttpTransport::shared()), AppDependencies::standardStore(),
        UserDefaults::standard(), AppDependencies::standard().texts,
        {.setSyncEnabled = [&](bool enabled) { syncEnabled.push_back(enabled); }});
    EXPECT_FALSE(history->viewModel());
    EXPECT_EQ(history->numberOfRows(), 0u);

    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    TestSupport::writeFile(reports / drWho.filename(), "%PDF");
    TestSupport::writeFile(reports / notes.filename(), "notes");
    history->appeared();
    ASSERT_EQ(history->numberOfRows(), 2u);
    history->searchEnded("review");
    ASSERT_EQ(history->numberOfRows(), 1u);
    EXPECT_EQ(history->row(0), (ReportDisplayInfo{"Drdot Who", "Q3 review", "05.12.2026",
                                                  reports / drWho.filename()}));
    EXPECT_EQ(history->row(1), ReportDisplayInfo{});

    TestSupport::writeFile(reports / ward.filename(), "%PDF");
    history->appeared();
    EXPECT_EQ(history->viewModel()->searchedText, "");
    EXPECT_EQ(history->numberOfRows(), 3u);
    history->searchEnded(std::nullopt);
    EXPECT_EQ(history->numberOfRows(), 3u);

    ASSERT_TRUE(loop.runUntil([&] { return syncEnabled.size() == 2; }));
    EXPECT_EQ(syncEnabled, (std::vector<bool>{false, false}));
}

TEST_F(ReportHistoryTest, TheSyncButtonFollowsTheSignedInUsersUnsentRecordsOnly) {
    RunLoop loop;
    User other;
    other.email = "bob@example.com";
    store({other});
    std::optional<bool> syncEnabled;
    auto history = ReportHistory::create(
        std::make_shared<Service>(HttpTransport::shared()), AppDependencies::standardStore(),
        UserDefaults::standard(), AppDependencies::standard().texts,
        {.setSyncEnabled = [&](bool enabled) { syncEnabled = enabled; }});

    signIn("Ann@Example.com");
    history->appeared();
    ASSERT_TRUE(loop.runUntil([&] { return syncEnabled.has_value(); }));
    EXPECT_FALSE(*syncEnabled);

    User mine;
    mine.email = "ann@example.com";
    store({mine});
    syncEnabled.reset();
    history->appeared();
    ASSERT_TRUE(loop.runUntil([&] { return syncEnabled.has_value(); }));
    EXPECT_TRUE(*syncEnabled);

    // Gone before the store answers: nothing is called back.
    syncEnabled.reset();
    history->appeared();
    history.reset();
    waitForStore();
    loop.drain();
    EXPECT_FALSE(syncEnabled);
}

// A report without inputs, or a row past the last, gives no workbook: the export says so,
// logs why, and leaves a file already at the chosen place as it was.
TEST_F(ReportHistoryTest, AWorkbookNeedsAReportCarryingInputs) {
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, {});
    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    TestSupport::writeFile(reports / drWho.filename(), "%PDF");
    history->appeared();
    ASSERT_EQ(history->numberOfRows(), 1u);
    const fs::path book = TestSupport::home() / "kept.xlsx";
    TestSupport::writeFile(book, "kept");
    for (const std::size_t row : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(row);
        const Log::Capture log;
        EXPECT_FALSE(history->exportWorkbook(row, book));
        EXPECT_TRUE(log.contains("Workbook of a report: its inputs cannot be read"));
        EXPECT_EQ(TestSupport::readFile(book), "kept");
    }
}

// A row's inputs are read on the history's own thread and come back on the main queue: a
// FIFO named like a report is refused without waiting for a writer, and a history gone
// before the answer hears nothing.
TEST_F(ReportHistoryTest, InputsAreReadOffTheMainThreadAndAFifoIsRefused) {
    RunLoop loop;
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, {});
    const fs::path reports = FileLocations::documents() / VelmoraFileManager::folderName;
    fs::create_directories(reports);
    ASSERT_EQ(::mkfifo((reports / "x.pdf").c_str(), 0600), 0);
    TestSupport::writeFile(
        reports / drWho.filename(),
        ReportInputsFile::embed(smallPdf("report"), sampleReportInputs()).value());
    history->appeared();
    ASSERT_EQ(history->numberOfRows(), 2u);

    std::map<std::string, ReportHistory::InputsRead> read;
    for (std::size_t row = 0; row < 3; ++row) {
        history->readInputs(row,
                            [&, row](const fs::path& report, ReportHistory::InputsRead inputs) {
                                EXPECT_EQ(report, history->file(row));
                                read.emplace(report.filename().string(), std::move(inputs));
                            });
    }
    ASSERT_TRUE(loop.runUntil([&] { return read.size() == 3; }));
    EXPECT_EQ(read.at(drWho.filename().string()).value(), sampleReportInputs());
    const auto& fifo = read.at("x.pdf");
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error().kind, ReportInputsFile::ReadError::Kind::unreadable);
    EXPECT_NE(fifo.error().detail.find("not a regular file"), std::string::npos);
    // Past the last row: no file, so no inputs.
    EXPECT_EQ(read.at("").error().kind, ReportInputsFile::ReadError::Kind::none);

    bool heard = false;
    history->readInputs(0, [&](const fs::path&, ReportHistory::InputsRead) { heard = true; });
    history.reset();
    loop.drain();
    EXPECT_FALSE(heard);
}

// Opening a report stores its price forms for both tabs (none where it has none): the
// history asks first exactly when that changes what is stored.
TEST_F(ReportHistoryTest, OpeningAsksFirstWhenTheReportsFormsDifferFromTheStoredOnes) {
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, {});
    const EditPriceDataSource form = CatalogueFixture::editedFutureForm();
    EditPriceDataSource other = form;
    other.sections.front().title += " (another)";
    using Form = std::optional<EditPriceDataSource>;
    const struct {
        const char* rule;
        Form storedCurrent, storedFuture, reportCurrent, reportFuture;
        bool asks;
    } cases[] = {
        {"neither has forms", {}, {}, {}, {}, false},
        {"the same forms", form, form, form, form, false},
        {"a report without forms over a stored one", form, {}, {}, {}, true},
        {"a report's form where none is stored", {}, {}, {}, form, true},
        {"another form for one tab", form, form, form, other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        UserEditedPriceInput stored(UserDefaults::standard());
        stored.setCurrentEditedPrice(c.storedCurrent);
        stored.setFutureEditedPrice(c.storedFuture);
        ReportInputs report = sampleReportInputs();
        report.current->editedPrice = c.reportCurrent;
        report.future->editedPrice = c.reportFuture;
        EXPECT_EQ(history->replacesEditedPrices(report), c.asks);
    }
    // A tab the report did not calculate takes no form either.
    UserEditedPriceInput(UserDefaults::standard()).setCurrentEditedPrice(std::nullopt);
    UserEditedPriceInput(UserDefaults::standard()).setFutureEditedPrice(form);
    ReportInputs onlyCurrent = sampleReportInputs();
    onlyCurrent.future.reset();
    EXPECT_TRUE(history->replacesEditedPrices(onlyCurrent));
}

// Opening a report saved with the life-cycle view on stores its settings for each tab it
// carries: the history asks first when that replaces settings the person entered.
TEST_F(ReportHistoryTest, OpeningAsksFirstWhenTheReportsLifeCycleSettingsReplaceTheStoredOnes) {
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, {});
    const LifeCycleSettings mine{5, 9800, 1200, 3.5};
    const LifeCycleSettings other{3, std::nullopt, 0, 0};
    using Settings = std::optional<LifeCycleSettings>;
    const struct {
        const char* rule;
        Settings stored, inReport;
        bool asks;
    } cases[] = {
        {"the report has none", mine, {}, false},
        {"none entered", {}, other, false},
        {"the same settings", mine, mine, false},
        {"other settings", mine, other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        UserDefaults::standard().removeObject(LifeCycleDefaults::currentKey);
        UserDefaults::standard().removeObject(LifeCycleDefaults::futureKey);
        if (c.stored)
            LifeCycleDefaults(UserDefaults::standard())
                .setSettings(CalculationTab::future, *c.stored);
        ReportInputs report = sampleReportInputs();
        report.current->lifeCycle.reset();
        report.future->lifeCycle = c.inReport;
        EXPECT_EQ(history->replacesLifeCycleSettings(report), c.asks);
    }
}
