#include "reports/SavedReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>

#include "NamedCase.h"
#include "ReportsFixture.h"
#include "catalogue/SharedDB.h"
#include "platform/Log.h"
#include "shell/AppDependencies.h"

namespace {

using SavedReportsTest = ReportsFixture;

User unsent(const std::string& email, const std::string& date, const std::string& file) {
    User record;
    record.email = email;
    record.pdfCreationDate = date;
    record.pdfURL = file;
    record.userId = SavedReports::reportUserId;
    record.current = PDFCalculator{};
    record.future = PDFCalculator{};
    return record;
}

// The records a fetchReports completion received, or nothing when it was not called.
std::optional<std::vector<User>> fetched(const std::string& email,
                                         const std::optional<std::string>& date) {
    std::optional<std::vector<User>> received;
    ReportsFixture::savedReports().fetchReports(
        email, date, [&](std::vector<User> reports) { received = reports; });
    ReportsFixture::waitForStore();
    return received;
}

// How often a markReportSynced completion ran.
int marked(const std::string& email, const std::string& date, const std::string& file,
           std::optional<std::int64_t> onlyRecord = std::nullopt) {
    std::atomic<int> calls = 0;
    ReportsFixture::savedReports().markReportSynced(
        email, date, file, [&](bool done) { calls += done ? 1 : 100; }, onlyRecord);
    ReportsFixture::waitForStore();
    return calls;
}

std::vector<std::string> filesOf(const std::vector<User>& reports) {
    std::vector<std::string> files;
    for (const auto& report : reports)
        files.push_back(report.pdfURL.value_or("-"));
    return files;
}

}  // namespace

TEST_F(SavedReportsTest, SaveReportStoresTheFormAsItWasWhenSubmitted) {
    chooseCountry("France", "fr", "€");
    ReportForm form;
    form.write([](SyncPDF& texts) {
        texts = formWithFigures(1);
        texts.user_email = "Ann.Lee@Example.COM";
        texts.date_time = "05.12.2026";
        texts.pdf_name = "Ward 3";
        texts.pdf_description = "Q3 review";
        texts.pdf_id = "Ward 3_Q3 review_05dot12dot2026_02_07_09_anndotlee@exampledotcom.pdf";
        texts.pdf_file = "file:///elsewhere/" + texts.pdf_id;
        texts.language = "de";
    });
    // The queue is busy while the form changes once more after the save was submitted,
    // as it does when a second report is saved at once: the first keeps its own texts.
    std::promise<void> release;
    AppDependencies::standardStore().updateQueue().addOperation(
        [wait = release.get_future().share()] { wait.wait(); });
    savedReports().saveReport(form);
    const SyncPDF saved = form.read();
    form.write([](SyncPDF& texts) { texts.pdf_description = "Q4 review"; });
    release.set_value();

    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    const User& report = reports[0];
    EXPECT_EQ(report.email, "ann.lee@example.com");
    EXPECT_EQ(report.pdfCreationDate, "05.12.2026");
    EXPECT_EQ(report.pdfFileName, "Ward 3");
    EXPECT_EQ(report.pdfDescription, "Q3 review");
    EXPECT_EQ(report.pdfURL, saved.pdf_id);
    EXPECT_EQ(report.countryName, "France");
    EXPECT_EQ(report.countryID, "fr");
    EXPECT_EQ(report.currency, "€");
    EXPECT_EQ(report.userId, 10);
    EXPECT_FALSE(report.isSynced);
    ASSERT_TRUE(report.current && report.future);

    struct Figure {
        const char* rule;
        double stored;
        double expected;
    };
    const Figure figures[] = {
        {"current cost per procedure", report.current->avgCPP, saved.average_cpp},
        {"current service", report.current->avgServiceCost, saved.average_service_cost},
        {"current capital", report.current->avgCapital, saved.average_capital},
        {"current cleaning", report.current->avgCleaningCost, saved.average_cleaning_reprocessing},
        {"current single use", report.current->avgSingleUse, saved.average_single_use},
        {"current cases", report.current->noOfCases, saved.cases_per_month},
        {"current digital share", report.current->digitalQN, saved.velmora_digita_qn},
        {"current fibre share", report.current->fiber, saved.velmora_fiber_z4},
        {"current single-use share", report.current->velmoraStoreSingleUse,
         saved.velmora_single_use},
        {"current competitor reusable", report.current->compititorReuseable,
         saved.competitor_reusable},
        {"current competitor single use", report.current->compititorSingleUse,
         saved.competitor_single_use},
        {"future cost per procedure", report.future->avgCPP, saved.average_cpp_future},
        {"future service", report.future->avgServiceCost, saved.average_service_cost_future},
        {"future capital", report.future->avgCapital, saved.average_capital_future},
        {"future cleaning", report.future->avgCleaningCost,
         saved.average_cleaning_reprocessing_future},
        {"future single use", report.future->avgSingleUse, saved.average_single_use_future},
        {"future cases are the shared cases", report.future->noOfCases, saved.cases_per_month},
        {"future digital share", report.future->digitalQN, saved.future_digita_qn},
        {"future fibre share", report.future->fiber, saved.future_fiber_z4},
        {"future single-use share", report.future->velmoraStoreSingleUse, saved.future_single_use},
        {"future competitor reusable is 0", report.future->compititorReuseable, 0},
        {"future competitor single use is 0", report.future->compititorSingleUse, 0},
    };
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.rule);
        EXPECT_EQ(figure.stored, figure.expected);
    }
}

TEST_F(SavedReportsTest, FiguresThatAreNotFiniteDoNotCostTheReport) {
    // A repair interval of 0 with a share of 0, or an infinite price with a share of
    // 0, makes a figure that is not a number.
    ReportForm form;
    form.write([](SyncPDF& texts) {
        texts = formWithFigures(1);
        texts.user_email = "u@example.com";
        texts.average_cpp = NAN;
        texts.average_service_cost = INFINITY;
        texts.average_capital_future = -INFINITY;
    });
    Log::Capture log;
    savedReports().saveReport(form);
    const auto reports = storedReports();
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_TRUE(reports[0].current && reports[0].future);
    EXPECT_EQ(reports[0].current->avgCPP, 0);
    EXPECT_EQ(reports[0].current->avgServiceCost, INFINITY);
    EXPECT_EQ(reports[0].future->avgCapital, -INFINITY);
    EXPECT_EQ(reports[0].current->avgCapital, form.read().average_capital);
}

TEST_F(SavedReportsTest, SaveReportWithoutACountryStoresEmptyCountryTexts) {
    ReportForm form;
    form.write([](SyncPDF& texts) { texts.user_email = "u@example.com"; });
    savedReports().saveReport(form);
    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].countryName, "");
    EXPECT_EQ(reports[0].countryID, "");
    EXPECT_EQ(reports[0].currency, "");
}

namespace {

struct FetchCase {
    const char* rule;
    std::string email;
    std::optional<std::string> date;
    std::vector<std::string> files;
};

class SavedReportsFetchTest : public ReportsFixture,
                              public testing::WithParamInterface<FetchCase> {};

const FetchCase fetchCases[] = {
    {"EveryUnsentRecordOfTheAddress", "ann@example.com", std::nullopt, {"first.pdf", "second.pdf"}},
    {"TheAddressGivenInCapitalsIsLowerCased",
     "ANN@Example.COM",
     std::nullopt,
     {"first.pdf", "second.pdf"}},
    {"ADateNarrowsToThatDay", "ann@example.com", "06.12.2026", {"second.pdf"}},
    {"AnAddressWithoutRecords", "carol@example.com", std::nullopt, {}},
};

}  // namespace

TEST_P(SavedReportsFetchTest, FetchReportsGivesTheUnsentRecordsOfTheLowerCasedAddress) {
    User sent = unsent("ann@example.com", "05.12.2026", "sent.pdf");
    sent.isSynced = true;
    store({unsent("ann@example.com", "05.12.2026", "first.pdf"), sent,
           unsent("bob@example.com", "05.12.2026", "bob.pdf"),
           unsent("ann@example.com", "06.12.2026", "second.pdf"),
           unsent("Ann@Example.com", "05.12.2026", "stored-mixed.pdf")});

    auto reports = fetched(GetParam().email, GetParam().date);
    ASSERT_TRUE(reports);
    auto files = filesOf(*reports);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(SavedReports, SavedReportsFetchTest, testing::ValuesIn(fetchCases),
                         NamedCase());

TEST_F(SavedReportsTest, MarkReportSyncedMatchesTheAddressUnchangedAndCompletesOnce) {
    store({unsent("ann@example.com", "05.12.2026", "same.pdf"),
           unsent("ann@example.com", "05.12.2026", "same.pdf"),
           unsent("ann@example.com", "05.12.2026", "other.pdf")});

    EXPECT_EQ(marked("Ann@Example.com", "05.12.2026", "same.pdf"), 1);
    EXPECT_EQ(fetched("ann@example.com", std::nullopt)->size(), 3u);

    const auto before = storedReports();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(marked("ann@example.com", "05.12.2026", "same.pdf", before[1].rowid), 1);
    const auto unsentAfterOne = fetched("ann@example.com", std::nullopt);
    ASSERT_TRUE(unsentAfterOne);
    std::vector<std::int64_t> unsentRows;
    for (const auto& report : *unsentAfterOne)
        unsentRows.push_back(report.rowid);
    std::sort(unsentRows.begin(), unsentRows.end());
    EXPECT_EQ(unsentRows, (std::vector<std::int64_t>{before[0].rowid, before[2].rowid}));

    EXPECT_EQ(marked("ann@example.com", "05.12.2026", "same.pdf"), 1);
    const auto unsentAfterAll = fetched("ann@example.com", std::nullopt);
    ASSERT_TRUE(unsentAfterAll);
    EXPECT_EQ(filesOf(*unsentAfterAll), std::vector<std::string>{"other.pdf"});
    const auto after = storedReports();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].current, before[0].current);
}

TEST_F(SavedReportsTest, AFailingFetchIsLoggedAndCallsNoCompletion) {
    store({unsent("ann@example.com", "05.12.2026", "first.pdf")});
    // The table is moved aside rather than dropped, so that it can come back for
    // whatever runs next in this process.
    const auto renameTable = [](const char* sql) {
        sqlite3* handle = nullptr;
        sqlite3_open(AppDependencies::standardStore().persistentContainer().file().c_str(),
                     &handle);
        const int result = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        return result;
    };
    ASSERT_EQ(renameTable("ALTER TABLE \"User\" RENAME TO \"UserAside\""), SQLITE_OK);

    Log::Capture log;
    const bool fetchCompleted = fetched("ann@example.com", std::nullopt).has_value();
    const int markCompletions = marked("ann@example.com", "05.12.2026", "first.pdf");
    ASSERT_EQ(renameTable("ALTER TABLE \"UserAside\" RENAME TO \"User\""), SQLITE_OK);

    EXPECT_FALSE(fetchCompleted);
    EXPECT_EQ(markCompletions, 0);
    int failures = 0;
    for (const auto& line : log.lines())
        failures += line.starts_with("Failed to fetch: ") ? 1 : 0;
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(storedReports()[0].isSynced);
}
