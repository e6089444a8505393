/*
 * Tests how a stored report record becomes an upload payload, how a service reply is judged, and
 * how the history screen syncs unsent reports. The first two tests call ReportUpload::syncPayload
 * and ReportUpload::judged directly. The others sign users in, then save or store records and
 * usually start the standin process. They create a ReportHistory, mostly through shownHistory, run
 * the loop until the sync's summary arrives, and then check four things: the summary counts, the
 * spinner and toast calls recorded in Screen, the bodies the standin logged, and which stored
 * records are left unsent.
 */
#include "platform/HttpTransport.h"
#include "reports/ReportUpload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "NamedCase.h"
#include "ReportsFixture.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/RunLoop.h"
#include "reports/ReportHistory.h"
#include "reports/SaveReportViewModel.h"
#include "reports/SavedReports.h"
#include "reports/VelmoraFileManager.h"
#include "service/Response.h"
#include "service/Service.h"
#include "shell/AppDependencies.h"

namespace {

using ReportSyncTest = ReportsFixture;

// What the history screen was asked to show during a sync, and how it ended.
struct Screen {
    int spinnerStarts = 0;
    int spinnerStops = 0;
    std::vector<std::string> toasts;
    std::optional<ReportHistory::SyncSummary> summary;

    // The lambdas capture this, so the Screen must outlive the history and keep its address. That
    // is why a later test resets it with `screen = Screen{}`, which clears the counts in place,
    // instead of making a new Screen.
    ReportHistory::Display display() {
        return {.startSpinner = [this] { ++spinnerStarts; },
                .stopSpinner = [this] { ++spinnerStops; },
                .showToast = [this](const std::string& text) { toasts.push_back(text); }};
    }
};

// The history as the screen holds it once it has appeared, in the app's language.
std::shared_ptr<ReportHistory> shownHistory(
    Screen& screen,
    std::shared_ptr<ServiceProtocol> service = std::make_shared<Service>(HttpTransport::shared()),
    const TextLookup& localization = AppDependencies::standard().texts) {
    // appeared() is called before returning because a history that has not appeared finds reports
    // but sends none. BeforeTheFirstAppearanceNothingIsSent shows this with found 1 and sent 0.
    auto history = ReportHistory::create(std::move(service), AppDependencies::standardStore(),
                                         UserDefaults::standard(), localization, screen.display());
    history->appeared();
    return history;
}

// Reads the standin's upload log, where each line holds one JSON body. Every line must parse as a
// whole JSON document, because nlohmann::json::parse throws otherwise.
std::vector<nlohmann::json> uploads(const StandinProcess& standin) {
    std::vector<nlohmann::json> bodies;
    std::istringstream lines(TestSupport::readFile(standin.uploads()));
    for (std::string line; std::getline(lines, line);)
        bodies.push_back(nlohmann::json::parse(line));
    return bodies;
}

// Starts the sync and pumps the loop until the completion stores a summary, waiting at most 60
// seconds. On timeout the EXPECT fails and a default-constructed summary is returned, so the test
// still runs on and reports its remaining mismatches.
ReportHistory::SyncSummary sync(RunLoop& loop, ReportHistory& history) {
    std::optional<ReportHistory::SyncSummary> summary;
    history.syncUnsentReports([&](ReportHistory::SyncSummary done) { summary = done; });
    EXPECT_TRUE(loop.runUntil([&] { return summary.has_value(); }, std::chrono::seconds(60)));
    return summary.value_or(ReportHistory::SyncSummary{});
}

// Saves a report the way the save button does, with the figures formWithFigures(base).
void saveReport(const std::string& name, const std::string& description, double base) {
    // The form is filled first because the view model saves whatever ReportForm::shared() holds.
    // The PDF producer returns only a "%PDF-1.4" header and the completion is ignored.
    // waitForStore makes sure the record is stored before the next sign-in or sync.
    ReportForm::shared().write(
        [&](SyncPDF& form) { form = ReportsFixture::formWithFigures(base); });
    ReportsFixture::saveReportViewModel(ReportForm::shared())
        .save(
            name, description, [] { return std::optional<std::string>("%PDF-1.4"); },
            [](const std::string&) {});
    ReportsFixture::waitForStore();
}

// Counts the stored reports of every user that are not marked synced, so a report saved under
// another account is counted too.
int unsentCount() {
    int count = 0;
    for (const auto& report : ReportsFixture::storedReports())
        count += report.isSynced ? 0 : 1;
    return count;
}

// Sets only the email, the creation date and pdfURL, and leaves both figure parts empty. Later
// tests remove the date or the file from such a record to make it incomplete.
User complete(const std::string& file) {
    User record;
    record.email = "ann@example.com";
    record.pdfCreationDate = "05.12.2026";
    record.pdfURL = file;
    return record;
}

}  // namespace

// First maps one record that has every field set, then checks cases that each change one thing
// from it.
TEST(ReportUpload, PayloadComesFromTheStoredRecordAndItsParts) {
    User full;
    full.email = "ann@example.com";
    full.countryID = "fr";
    full.pdfCreationDate = "05.12.2026";
    full.pdfFileName = "Ward 3";
    full.pdfDescription = "Q3";
    full.pdfURL = "Ward 3_Q3_05dot12dot2026_02_07_09_ann@exampledotcom.pdf";
    full.current = PDFCalculator{.avgCPP = 1, .compititorReuseable = 20, .noOfCases = 40};
    full.future = PDFCalculator{.avgCPP = 2, .compititorReuseable = 30, .noOfCases = 50};

    const SyncPDF payload = ReportUpload::syncPayload(full);
    EXPECT_EQ(payload.average_cpp, 1);
    EXPECT_EQ(payload.average_cpp_future, 2);
    EXPECT_EQ(payload.competitor_reusable, 20);
    EXPECT_EQ(payload.cases_per_month, 40);
    EXPECT_EQ(payload.language, "fr");
    EXPECT_EQ(payload.user_email, "ann@example.com");
    EXPECT_EQ(payload.date_time, "05.12.2026");
    EXPECT_EQ(payload.pdf_name, "Ward 3");
    EXPECT_EQ(payload.pdf_description, "Q3");
    // With no path in pdfURL, pdf_file and pdf_id are both the whole pdfURL.
    EXPECT_EQ(payload.pdf_file, *full.pdfURL);
    EXPECT_EQ(payload.pdf_id, *full.pdfURL);
    EXPECT_TRUE(payload.currentServiceCostEnabled && payload.futureServiceCostEnabled);

    struct Case {
        const char* rule;
        User record;
        SyncPDF expected;
    };
    User noCurrent = full;
    noCurrent.current.reset();
    SyncPDF noCurrentPayload = payload;
    noCurrentPayload.average_cpp = 0;
    noCurrentPayload.competitor_reusable = 0;
    // Without a current part, cases_per_month falls back to the future part's noOfCases, which is
    // 50 here, while the other current figures become 0.
    noCurrentPayload.cases_per_month = 50;
    User noFuture = full;
    noFuture.future.reset();
    SyncPDF noFuturePayload = payload;
    noFuturePayload.average_cpp_future = 0;
    // A default User is expected to give exactly a default SyncPDF.
    User noTexts;
    User inFolder = full;
    inFolder.pdfURL = "/documents/Velmora/report.pdf";
    SyncPDF inFolderPayload = payload;
    inFolderPayload.pdf_file = "/documents/Velmora/report.pdf";
    // When pdfURL is a path, pdf_file keeps the full path but pdf_id is only the last component,
    // "report.pdf".
    inFolderPayload.pdf_id = "report.pdf";
    const Case cases[] = {
        {"no current part: 0 figures, the future part's cases", noCurrent, noCurrentPayload},
        {"no future part: 0 future figures", noFuture, noFuturePayload},
        {"no texts and no parts: empty texts and 0 figures", noTexts, SyncPDF{}},
        {"a path in pdfURL: its last component is the id", inFolder, inFolderPayload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ReportUpload::syncPayload(c.record), c.expected);
    }
}

TEST(ReportUpload, OnlyStatusTrueWithCode200IsAccepted) {
    // Every reply is of the success type with no request attached, so judged can only decide by
    // the body text.
    const auto reply = [](const std::string& body) -> std::shared_ptr<ResponseProtocol> {
        return std::make_shared<Response>(ResponseType::success, nullptr, body);
    };
    const auto accepted = reply(R"({"status": true, "code": 200, "message": "ok"})");
    // Every refusal that carries a body gives this same custom error. A transport error without a
    // reply keeps its own message instead, and a missing answer gives ReportUpload::notEncodable.
    const auto invalid = ValidationError::custom("Invalid Response");
    struct Case {
        const char* rule;
        ServiceReply::Outcome reply;
        std::optional<ValidationError> failure;
    };
    // Only a boolean status true with a numeric code 200 is accepted, so the string "200" fails. A
    // transport error that carries a complete reply is judged by that reply, but a reply cut off
    // mid-body is refused.
    const Case cases[] = {
        {"accepted", accepted, {}},
        {"code 201", reply(R"({"status": true, "code": 201})"), invalid},
        {"status false", reply(R"({"status": false, "code": 200})"), invalid},
        {"code missing", reply(R"({"status": true})"), invalid},
        {"code as text", reply(R"({"status": true, "code": "200"})"), invalid},
        {"malformed body", reply(R"({"status": true,)"), invalid},
        {"empty body", reply(""), invalid},
        {"transport error", ServiceError{"Connection reset"},
         ValidationError::custom("Connection reset")},
        {"cut off after the whole reply: judged as it came",
         ServiceError{"transfer closed", ServiceError::Kind::transport, accepted},
         {}},
        {"cut off inside the reply",
         ServiceError{"transfer closed", ServiceError::Kind::transport,
                      reply(R"({"status": true, "co)")},
         invalid},
        {"neither reply nor error: the payload was not encoded",
         ServiceError{ServiceReply::noAnswer, ServiceError::Kind::noAnswer},
         ValidationError::custom(ReportUpload::notEncodable)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto uploaded = ReportUpload::judged(c.reply);
        // Maps an accepted result to nullopt and a refused one to its error, so both kinds of case
        // compare against the failure field.
        EXPECT_EQ(uploaded ? std::nullopt : std::optional(uploaded.error()), c.failure);
    }
}

// Ann and Bob each save reports, but only the signed-in user's unsent reports are synced, so Bob's
// one report stays unsent.
TEST_F(ReportSyncTest, SavedReportsAreUploadedOnceAndMarkedAsSent) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    signIn("Ann.Lee@Example.com");
    chooseCountry("France", "fr", "€");
    saveReport("Dr. Who", "Q3 review", 1);
    saveReport("Ward 3", "Budget", 100);
    signIn("bob@example.com");
    saveReport("Bob's", "other user", 500);
    signIn("Ann.Lee@Example.com");

    Screen screen;
    auto history = shownHistory(screen);
    const auto first = sync(loop, *history);
    EXPECT_TRUE(first.fetched);
    EXPECT_EQ(first.found, 2u);
    EXPECT_EQ(first.sent, 2u);
    EXPECT_EQ(first.marked, 2u);
    EXPECT_EQ(screen.spinnerStarts, 1);
    EXPECT_EQ(screen.spinnerStops, 4);  // at each reply and at each marking
    // One toast is shown for each accepted upload, so two uploads give two toasts.
    EXPECT_EQ(screen.toasts, std::vector<std::string>(2, "All the PDFs are pushed to server."));
    EXPECT_EQ(unsentCount(), 1);  // Bob's

    auto bodies = uploads(standin);
    ASSERT_EQ(bodies.size(), 2u);
    // Replies can be logged in either order, so the bodies are sorted by average_cpp. The test
    // expects the report saved with base 1 to sort first.
    std::sort(bodies.begin(), bodies.end(),
              [](const auto& a, const auto& b) { return a["average_cpp"] < b["average_cpp"]; });
    const auto& drWho = bodies[0];
    // The body carries 28 keys in all, not only the ones checked below.
    EXPECT_EQ(drWho.size(), 28u);
    std::string drWhoFile;
    for (const auto& url : VelmoraFileManager::savedReportURLs()) {
        // The "." in "Dr. Who" becomes "dot" in the saved file name, as the creation date does in
        // pdfURL.
        if (url.filename().string().starts_with("Drdot Who_")) drWhoFile = url.filename();
    }
    EXPECT_TRUE(drWhoFile.ends_with("_anndotlee@exampledotcom.pdf"));
    EXPECT_EQ(drWho["pdf_id"], drWhoFile);
    EXPECT_EQ(drWho["pdf_file"], drWho["pdf_id"]);
    EXPECT_EQ(drWho["user_email"], "ann.lee@example.com");
    EXPECT_EQ(drWho["language"], "fr");
    EXPECT_EQ(drWho["pdf_name"], "Dr. Who");
    EXPECT_EQ(drWho["pdf_description"], "Q3 review");
    EXPECT_EQ(drWho["currentServiceCostEnabled"], true);
    EXPECT_EQ(drWho["futureServiceCostEnabled"], true);
    const SyncPDF form = formWithFigures(1);
    EXPECT_EQ(drWho["average_cpp"], form.average_cpp);
    EXPECT_EQ(drWho["cases_per_month"], form.cases_per_month);
    EXPECT_EQ(drWho["competitor_single_use"], form.competitor_single_use);
    EXPECT_EQ(drWho["future_single_use"], form.future_single_use);
    EXPECT_EQ(bodies[1]["pdf_name"], "Ward 3");
    EXPECT_EQ(bodies[1]["average_cpp_future"], formWithFigures(100).average_cpp_future);

    // Clears the counts in place, so the callbacks captured by display() still reach this Screen.
    screen = Screen{};
    const auto second = sync(loop, *history);
    // With nothing left to send, the second sync starts no spinner but still stops it once and
    // shows the all-pushed toast.
    EXPECT_EQ(second.found, 0u);
    EXPECT_EQ(second.sent, 0u);
    EXPECT_EQ(screen.spinnerStarts, 0);
    EXPECT_EQ(screen.spinnerStops, 1);
    EXPECT_EQ(screen.toasts, std::vector<std::string>{"All the PDFs are pushed to server."});
    // The log still holds two bodies, which shows the second sync re-sent nothing.
    EXPECT_EQ(uploads(standin).size(), 2u);
}

struct RefusalCase {
    const char* rule;
    const char* fault;
};

// Each case names a fault that the standin applies after "save-pdf-data=".
class ReportRefusalTest : public ReportsFixture, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ReportRefusalTest, ARefusedUploadLeavesTheReportForTheNextSync) {
    signIn("ann@example.com");
    saveReport("Ward", "Q3", 1);
    {
        ASSERT_STANDIN(standin, {"--fault", std::string("save-pdf-data=") + GetParam().fault});
        RunLoop loop;
        Screen screen;
        auto history = shownHistory(screen);
        const auto summary = sync(loop, *history);
        // The refused upload counts as sent but not marked. The spinner stops once, no toast is
        // shown, and the record stays unsent for the next sync.
        EXPECT_EQ(summary.sent, 1u);
        EXPECT_EQ(summary.marked, 0u);
        EXPECT_EQ(screen.spinnerStops, 1);
        EXPECT_TRUE(screen.toasts.empty());
        EXPECT_EQ(unsentCount(), 1);
    }

    ASSERT_STANDIN(standin);
    RunLoop loop;
    Screen screen;
    auto history = shownHistory(screen);
    // Against a standin without the fault the same record is accepted and marked, and that standin
    // logs exactly one body.
    EXPECT_EQ(sync(loop, *history).marked, 1u);
    EXPECT_EQ(uploads(standin).size(), 1u);
    EXPECT_EQ(unsentCount(), 0);
}

// NamedCase names each instantiation after its rule.
const RefusalCase refusalCases[] = {
    {"AcceptedButNotCode200", "rejected"},
    {"Status500", "status500"},
    {"DroppedConnection", "drop"},
    {"MalformedReply", "malformed"},
};
INSTANTIATE_TEST_SUITE_P(ReportSync, ReportRefusalTest, testing::ValuesIn(refusalCases),
                         NamedCase());

// The records are stored in order and the second one lacks its date. Only "first.pdf" is uploaded,
// and the record after the incomplete one is held back with it.
TEST_F(ReportSyncTest, TheFirstIncompleteRecordHoldsBackItselfAndTheRest) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    signIn("ann@example.com");
    User noDate = complete("second.pdf");
    noDate.pdfCreationDate.reset();
    store({complete("first.pdf"), noDate, complete("third.pdf")});

    Screen screen;
    auto history = shownHistory(screen);
    const auto summary = sync(loop, *history);
    EXPECT_EQ(summary.found, 3u);
    EXPECT_EQ(summary.sent, 1u);
    const auto bodies = uploads(standin);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["pdf_id"], "first.pdf");
    EXPECT_EQ(unsentCount(), 2);
}

// Because the very first record lacks its file, nothing is uploaded. The spinner that was started
// is still stopped once, and no toast is shown.
TEST_F(ReportSyncTest, TheSpinnerStopsWhenTheFirstRecordIsIncomplete) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    signIn("ann@example.com");
    User noFile = complete("first.pdf");
    noFile.pdfURL.reset();
    store({noFile, complete("second.pdf")});

    Screen screen;
    auto history = shownHistory(screen);
    const auto summary = sync(loop, *history);
    EXPECT_EQ(summary.found, 2u);
    EXPECT_EQ(summary.sent, 0u);
    EXPECT_EQ(screen.spinnerStarts, 1);
    EXPECT_EQ(screen.spinnerStops, 1);
    EXPECT_TRUE(screen.toasts.empty());
    EXPECT_TRUE(uploads(standin).empty());
}

namespace {

struct ToldCase {
    const char* rule;
    const char* language;
    const char* told;
};

class ReportSyncToldTest : public ReportsFixture, public testing::WithParamInterface<ToldCase> {};

// The German case checks that its message comes from the German table, not from the English text.
const ToldCase toldCases[] = {
    {"English", "en", "This report cannot be sent: one of its figures is not a number."},
    {"GermanFromItsOwnTable", "de",
     "Dieser Bericht kann nicht gesendet werden: Einer seiner Werte ist keine Zahl."},
};

}  // namespace

TEST_P(ReportSyncToldTest, AFigureThatIsNotANumberIsNeverSentAndTheUserIsToldInTheirLanguage) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    signIn("ann@example.com");
    // An edited repair time of 0 makes the service cost per procedure infinite.
    User infinite = complete("infinite.pdf");
    // HUGE_VAL makes the current part's service cost infinite, and -HUGE_VAL below makes the
    // future part's avgCPP negative infinity.
    infinite.current = PDFCalculator{.avgCPP = 1, .avgServiceCost = HUGE_VAL};
    User infiniteFuture = complete("future.pdf");
    infiniteFuture.future = PDFCalculator{.avgCPP = -HUGE_VAL};
    store({infinite, infiniteFuture, complete("plain.pdf")});
    // The language is kept in its own defaults file under the test home, apart from
    // UserDefaults::standard().
    UserDefaults languageDefaults(TestSupport::home() /
                                  (std::string("language-") + GetParam().language + ".json"));
    LocalizationSystem localization(languageDefaults);
    localization.setLanguage(GetParam().language);

    Screen screen;
    auto history = shownHistory(screen, std::make_shared<Service>(HttpTransport::shared()),
                                localization.lookup());
    const auto summary = sync(loop, *history);
    // All three records count as sent, but the two with infinite figures never reach the standin,
    // so only one is marked.
    EXPECT_EQ(summary.sent, 3u);
    EXPECT_EQ(summary.marked, 1u);
    const auto bodies = uploads(standin);
    ASSERT_EQ(bodies.size(), 1u);  // never a null in place of the figure
    EXPECT_EQ(bodies[0]["pdf_id"], "plain.pdf");
    auto toasts = screen.toasts;
    // Toasts can arrive in any order, so they are sorted. "All the PDFs…" starts with 'A', which
    // sorts before 'D' ("Dieser…") and 'T' ("This…"), matching the expected order.
    std::sort(toasts.begin(), toasts.end());
    EXPECT_EQ(toasts, (std::vector<std::string>{ReportHistory::allPushedMessage, GetParam().told,
                                                GetParam().told}));
    EXPECT_EQ(unsentCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(ReportSync, ReportSyncToldTest, testing::ValuesIn(toldCases), NamedCase());

TEST_F(ReportSyncTest, RepliesAfterTheScreenIsGoneChangeNothing) {
    // The replies wait until the screen is gone.
    const auto release = TestSupport::home() / "release-uploads";
    // With the hold fault, the standin holds its replies until the release file exists.
    ASSERT_STANDIN(standin, {"--fault", "save-pdf-data=hold:" + release.string()});
    RunLoop loop;
    signIn("ann@example.com");
    store({complete("first.pdf"), complete("second.pdf")});

    Screen screen;
    auto history = shownHistory(screen);
    std::optional<ReportHistory::SyncSummary> summary;
    history->syncUnsentReports([&](ReportHistory::SyncSummary done) { summary = done; });
    // Waiting for the spinner to start ensures the uploads are under way before the history is
    // dropped.
    ASSERT_TRUE(loop.runUntil([&] { return screen.spinnerStarts == 1; }));
    // Drops the test's reference to the history while the replies are still held.
    history.reset();
    // Creating the release file lets the standin answer the held uploads.
    TestSupport::writeFile(release, "");
    ASSERT_TRUE(loop.runUntil([&] { return summary.has_value(); }, std::chrono::seconds(60)));
    // The summary still arrives with two sent and none marked. The Screen sees no stop and no
    // toast, and both records stay unsent.
    EXPECT_EQ(summary->sent, 2u);
    EXPECT_EQ(summary->marked, 0u);
    EXPECT_EQ(uploads(standin).size(), 2u);  // the service took them, the device never heard
    EXPECT_EQ(screen.spinnerStops, 0);
    EXPECT_TRUE(screen.toasts.empty());
    EXPECT_EQ(unsentCount(), 2);
}

// The history is built without calling appeared(), unlike the one from shownHistory.
TEST_F(ReportSyncTest, BeforeTheFirstAppearanceNothingIsSent) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    signIn("ann@example.com");
    store({complete("first.pdf")});
    Screen screen;
    auto history = ReportHistory::create(std::make_shared<Service>(HttpTransport::shared()),
                                         AppDependencies::standardStore(), UserDefaults::standard(),
                                         AppDependencies::standard().texts, screen.display());
    const auto summary = sync(loop, *history);
    EXPECT_EQ(summary.found, 1u);
    EXPECT_EQ(summary.sent, 0u);
    EXPECT_TRUE(uploads(standin).empty());
}

namespace {

// Accepts the uploads whose "average_cpp" is 1 and refuses the others, answering on a
// thread of its own as the HTTP client does.
class SelectiveService final : public ServiceProtocol {
public:
    // Only sendJSON is used by the sync, so these two methods do nothing.
    void request(std::shared_ptr<RequestProtocol>, ServiceCompletion) override {}
    void checkConnectivity(std::function<void(bool)>) override {}
    void sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                  ServiceCompletion completion) override {
        // Code 201 gives a reply that judged refuses, so only records whose average_cpp is 1 are
        // accepted.
        const int code = record["average_cpp"] == 1.0 ? 200 : 201;
        // The detached thread captures by value, so the completion runs off the loop's thread
        // after sendJSON returns.
        std::thread([request, code, completion] {
            completion(
                std::make_shared<Response>(ResponseType::success, request,
                                           nlohmann::json{{"status", true}, {"code", code}}.dump()),
                std::nullopt);
        }).detach();
    }
};

}  // namespace

// Both records share pdfURL "same.pdf". Marking must therefore tell them apart by more than the
// file name, or the refused twin would be marked as well.
TEST_F(ReportSyncTest, AnAcceptedUploadMarksOnlyItsOwnRecordAmongNamesakes) {
    RunLoop loop;
    signIn("ann@example.com");
    User accepted = complete("same.pdf");
    accepted.current = PDFCalculator{.avgCPP = 1};
    User refused = complete("same.pdf");
    refused.current = PDFCalculator{.avgCPP = 2};
    store({accepted, refused});

    Screen screen;
    auto history = shownHistory(screen, std::make_shared<SelectiveService>());
    const auto summary = sync(loop, *history);
    EXPECT_EQ(summary.sent, 2u);
    EXPECT_EQ(summary.marked, 1u);
    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        SCOPED_TRACE(report.current->avgCPP);
        // Each record is synced exactly when its avgCPP is 1, meaning its upload was the accepted
        // one.
        EXPECT_EQ(report.isSynced, report.current->avgCPP == 1);
    }
}
