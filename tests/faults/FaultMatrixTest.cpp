// Every route group of the service against every way a reply can go wrong, through the
// real client, the stand-in over loopback and the real store: whatever the fault, the
// caller hears of it once, on its thread and in time, the store holds the old rows or
// the new ones, "lastUpdate" and the sent flags follow their rules, and no reply takes
// more memory than its cap.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "NamedCase.h"
#include "ObservedService.h"
#include "SampleLoginUser.h"
#include "StandinStart.h"
#include "StoreSnapshot.h"
#include "TestSupport.h"
#include "catalogue/AnnualExchangeData.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "catalogue/User.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "reports/ReportHistory.h"
#include "session/CatalogueDownload.h"
#include "session/LocalizationSystem.h"
#include "session/LoginViewModel.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"
#include "shell/CustomTabBarViewModel.h"

namespace {

using Route = EndPointRouter::Case;
using namespace std::chrono_literals;

enum class Group { signin, titles, exchange, prices, upload, probe, analytics };
enum class Fault {
    status500,
    status401,
    empty,
    malformed,
    truncated,  // the whole answer, then the connection closed short of its length
    cut,        // half of the answer, then the connection closed
    drop,
    stall,
    drip,
    oversized,
    gzipbomb,
    deep,
    untrusted,
    refused,
};

const std::pair<Group, const char*> groups[] = {
    {Group::signin, "signin"},       {Group::titles, "titles"}, {Group::exchange, "exchange"},
    {Group::prices, "prices"},       {Group::upload, "upload"}, {Group::probe, "probe"},
    {Group::analytics, "analytics"},
};
const std::pair<Fault, const char*> faults[] = {
    {Fault::status500, "status500"}, {Fault::status401, "status401"}, {Fault::empty, "empty"},
    {Fault::malformed, "malformed"}, {Fault::truncated, "truncated"}, {Fault::cut, "cut"},
    {Fault::drop, "drop"},           {Fault::stall, "stall"},         {Fault::drip, "drip"},
    {Fault::oversized, "oversized"}, {Fault::gzipbomb, "gzipbomb"},   {Fault::deep, "deep"},
    {Fault::untrusted, "untrusted"}, {Fault::refused, "refused"},
};

// The client's settings for these tests: a transfer that receives nothing for two seconds
// fails (the stand-in's drip pauses 75 ms). Set before the first request makes the
// shared client.
constexpr auto stallTimeOut = 2s;
// Each row ends well within this; without the time-outs a stall would wait a minute.
constexpr auto budget = 20s;
// A reply's cap once decompressed (HttpLimits): the row's peak memory may grow by a few
// times that (the body's buffer as it grows), never by the 256 MB a gzip bomb holds
// uncapped; the log line shows where the cap refused a reply.
constexpr std::size_t replyCap = 64u << 20;
constexpr long memoryBoundKilobytes = 3 * (replyCap >> 10);
// Under a sanitizer the peak also counts shadow memory and freed blocks held back, a
// multiple of what the program holds: there the log line alone shows the cap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool peakIsTheProgramsOwn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool peakIsTheProgramsOwn = false;
#else
constexpr bool peakIsTheProgramsOwn = true;
#endif
#else
constexpr bool peakIsTheProgramsOwn = true;
#endif

bool catalogueGroup(Group group) {
    return group == Group::titles || group == Group::exchange || group == Group::prices;
}

// The stand-in's route names of a group.
std::vector<std::string> routesOf(Group group) {
    switch (group) {
        case Group::signin:
            return {"check-user"};
        case Group::titles:
            // The five title routes share one reply handler; one stands for them all, so
            // that the row is one exchange like the others.
            return {"get-usages"};
        case Group::exchange:
            return {"get-annual-exchange-data"};
        case Group::prices:
            return {"get-price-data"};
        case Group::upload:
            return {"save-pdf-data"};
        case Group::probe:
            return {"probe"};
        case Group::analytics:
            return {"catch_user_app"};
    }
    return {};
}

std::vector<Route> clientRoutesOf(Group group) {
    switch (group) {
        case Group::signin:
            return {Route::login};
        case Group::titles:
            return {Route::usages};
        case Group::exchange:
            return {Route::annualExchangeData};
        case Group::prices:
            return {Route::price};
        case Group::upload:
            return {Route::syncPDF};
        case Group::analytics:
            return {Route::catchUserAppAnalytics};
        case Group::probe:
            break;
    }
    return {};
}

// What a row must show. `accepted` is the group's own success: signed in, the group's
// catalogue rows replaced, the report marked as sent, the service reachable, the usage
// reply handed to its (ignoring) handler.
struct Expected {
    bool error = false;            // the client reports a transport error
    bool reply = false;            // a body reaches the caller (after the error, if both)
    bool accepted = false;         //
    bool stamped = false;          // catalogue: "lastUpdate" rewritten
    const char* logged = nullptr;  // what the log must say about the failure
    std::string note;              // the rule, where the cell's reading is not the plain one
};

Expected expectedFor(Group group, Fault fault) {
    Expected e;
    // How the client delivers each fault.
    switch (fault) {
        case Fault::status500:
        case Fault::status401:
        case Fault::empty:
        case Fault::malformed:
            e.reply = true;
            break;
        case Fault::truncated:
        case Fault::cut:
            e.error = e.reply = true;
            e.logged = "transfer closed";
            break;
        case Fault::drop:
            e.error = true;
            e.logged = "transfer closed";
            break;
        case Fault::stall:
            e.error = true;
            e.logged = "Timeout was reached";
            break;
        case Fault::drip:
            e.reply = true;
            e.note = "slow but never silent for the stall time-out: the reply arrives whole";
            break;
        case Fault::oversized:
        case Fault::gzipbomb:
            e.error = true;
            e.logged = "Reply larger than 67108864 bytes, abandoned";
            break;
        case Fault::deep:
            e.error = true;
            e.logged = "Reply nested deeper than 64 levels, abandoned";
            break;
        case Fault::untrusted:
            e.error = true;
            // libcurl's verification failure with OpenSSL's reason: the stand-in's other
            // certificate signs itself and nothing here trusts it.
            e.logged =
                "SSL peer certificate or SSH remote key was not OK (SSL certificate problem: "
                "self-signed certificate)";
            break;
        case Fault::refused:
            e.error = true;
            e.logged = "Couldn't connect to server";
            break;
    }
    const bool wholeReply = fault == Fault::truncated || fault == Fault::drip;
    switch (group) {
        case Group::signin:
            // The first outcome wins: a reply after an error is not looked at.
            e.accepted = fault == Fault::drip;
            break;
        case Group::titles:
        case Group::exchange:
        case Group::prices:
            // A reply that came whole is stored, even when the connection then broke; an
            // error status is a failed reply; a 2xx reply that does not decode leaves the
            // rows and still counts as the last update.
            e.accepted = wholeReply;
            e.stamped = e.reply && fault != Fault::status500 && fault != Fault::status401;
            break;
        case Group::upload:
            e.accepted = wholeReply;
            break;
        case Group::probe:
            // The probe reads no JSON and no status: any page of at least one byte that
            // arrives without a transport error means the network is there. It fetches a
            // plain http page, so it has no certificate to refuse, and it logs nothing.
            e.accepted = (e.reply && !e.error && fault != Fault::empty) || fault == Fault::deep ||
                         fault == Fault::untrusted;
            e.error = e.reply = false;
            e.logged = nullptr;
            if (fault == Fault::untrusted)
                e.note = "plain http: no certificate involved, the page is fetched";
            if (fault == Fault::deep) e.note = "the probe reads no JSON: a deep page is a page";
            break;
        case Group::analytics:
            // The reply is ignored; what matters is that the exchange ends.
            e.accepted = e.reply;
            e.note = "no store and no outcome: the usage reply is ignored";
            break;
    }
    return e;
}

}  // namespace

// One cell of the matrix, named "<group>_<fault>".
struct FaultRow {
    std::string rule;
    Group group;
    Fault fault;
    Expected expected;
};

namespace {

std::vector<FaultRow> matrix() {
    std::vector<FaultRow> rows;
    for (const auto& [group, groupName] : groups) {
        for (const auto& [fault, faultName] : faults) {
            rows.push_back({std::string(groupName) + "_" + faultName, group, fault,
                            expectedFor(group, fault)});
        }
    }
    return rows;
}

// The stand-in's arguments for a row: the fault on the group's routes, and for a
// catalogue group every other catalogue route dropped, so that only the group's
// replies touch the store and "lastUpdate".
std::vector<std::string> standinArguments(const FaultRow& row) {
    std::vector<std::string> arguments;
    const auto routes = routesOf(row.group);
    if (row.fault == Fault::untrusted) {
        const auto other = StandinProcess::otherCertificate();
        arguments = {"--cert", other.string(), "--key", (other.parent_path() / "key.pem").string()};
    } else if (row.fault != Fault::refused) {
        for (const auto& route : routes) {
            for (const auto& [fault, name] : faults) {
                if (fault == row.fault)
                    arguments.insert(arguments.end(), {"--fault", route + "=" + name});
            }
        }
    }
    if (catalogueGroup(row.group)) {
        for (const char* route : StandinProcess::catalogueRoutes) {
            if (std::find(routes.begin(), routes.end(), route) == routes.end())
                arguments.insert(arguments.end(), {"--fault", std::string(route) + "=drop"});
        }
    }
    return arguments;
}

// The stand-in's catalogue with every title and price changed, so that the store's old
// rows tell themselves apart from the new ones.
std::filesystem::path oldCatalogue() {
    static const auto data =
        StandinProcess::changedData("old-catalogue", [](nlohmann::json& reply) {
            const std::function<void(nlohmann::json&)> age = [&age](nlohmann::json& value) {
                if (value.is_array()) {
                    for (auto& element : value)
                        age(element);
                } else if (value.is_object()) {
                    for (auto& [key, field] : value.items()) {
                        if (field.is_string() && (key == "title" || key == "latest_price" ||
                                                  key == "annual_exchange_price")) {
                            field = field.get<std::string>() + " (old)";
                        } else {
                            age(field);
                        }
                    }
                }
            };
            age(reply);
        });
    return data;
}

// A loopback port bound but not listening: a connection to it is refused for as long
// as this lives, and no other program can take the port meanwhile.
class RefusingPort final {
public:
    RefusingPort() {
        descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() { ::close(descriptor); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port = 0;

private:
    int descriptor = -1;
};

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const std::string staleUpdate = "01.01.2000, 00:00 AM";
const std::string signedInAddress = sampleLoginUser().data.email;

// How the row's operation ended, as its caller saw it.
struct Outcome {
    int completions = 0;
    int downloadCompletions = 0;  // a catalogue download's own completion
    int completionsOffMain = 0;
    bool accepted = false;
};

class FaultMatrixTest : public testing::TestWithParam<FaultRow> {
public:
    static void SetUpTestSuite() {
        setenv("VELMORA_STALL_TIMEOUT_MS",
               std::to_string(std::chrono::milliseconds(stallTimeOut).count()).c_str(), 1);
    }

protected:
    void SetUp() override {
        auto& defaults = UserDefaults::standard();
        for (const char* key : {UserAuthorization::isAuthroziedKey, UserAuthorization::loginUserKey,
                                CatalogueDownload::lastUpdateKey})
            defaults.removeObject(key);
        UserSelectedCountry(defaults).setCountryModel({"France", true, true, "fr", "€"});
        update([](Context& context) {
            CoreDataUtility::deleteAll<PriceData>(context);
            CoreDataUtility::deleteAll<AnnualExchangeData>(context);
            CoreDataUtility::deleteAll<Headers>(context);
            CoreDataUtility::deleteAll<Usage>(context);
            CoreDataUtility::deleteAll<ItemDescription>(context);
            CoreDataUtility::deleteAll<MatarialText>(context);
            CoreDataUtility::deleteAll<Tiers>(context);
            CoreDataUtility::deleteAll<User>(context);
            CoreDataUtility::deleteAll<PDFCalculator>(context);
        });
    }

    void TearDown() override {
        finishEverything();
        unsetenv("VELMORA_PROBE_URL");
        unsetenv("VELMORA_SERVICE_HOST");
    }

    static void update(std::function<void(Context&)> block) {
        AppDependencies::standardStore().updateQueue().addOperation([block = std::move(block)] {
            AppDependencies::standardStore().update(block, [](bool) {});
        });
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    }

    // Until the client holds no completion, the store's queues are idle and the main
    // queue is empty: nothing of the row can still run.
    void finishEverything() {
        EXPECT_TRUE(service->settle(loop))
            << "the client still holds " << service->outstanding() << " completions";
        AppDependencies::standardStore().finishQueuedWork([&] { loop.drain(); });
    }

    static std::filesystem::path storeFile() {
        return AppDependencies::standardStore().persistentContainer().file();
    }

    // The old catalogue's seven replies, stored as a download stores them.
    static void storeOldCatalogue() {
        CatalogueDownload download(nullptr, nullptr, AppDependencies::standardStore(),
                                   UserDefaults::standard());
        for (const Route route :
             {Route::headers, Route::usages, Route::itemDescription, Route::materialTexts,
              Route::annualExchangeData, Route::tiers, Route::price}) {
            const bool byLanguage = route == Route::annualExchangeData || route == Route::price;
            const auto file = oldCatalogue() / "catalogue" / (byLanguage ? "fr" : "") /
                              (EndPointRouter::of(route).routeName() + ".json");
            download.storeCatalogueReply(route, TestSupport::readFile(file));
        }
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    }

    void signIn() { UserAuthorization(UserDefaults::standard()).saveUser(sampleLoginUser()); }

    static User unsentReport() {
        User report;
        report.email = signedInAddress;
        report.pdfURL = "/reports/Fault_matrix_13dot12dot2026.pdf";
        report.pdfCreationDate = "13.12.2026";
        report.pdfFileName = "Fault matrix";
        report.countryID = "fr";
        return report;
    }

    static std::vector<User> storedReports() {
        std::vector<User> reports;
        AppDependencies::standardStore().updateQueue().addOperation([&] {
            AppDependencies::standardStore().read([&](Context& context) {
                reports = CoreDataUtility::fetch<User>(context).value_or(std::vector<User>{});
            });
        });
        AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
        return reports;
    }

    // Starts the group's operation as its screen does; `outcome` learns how it ended.
    void start(Group group, Outcome& outcome) {
        auto& defaults = UserDefaults::standard();
        const auto done = [&outcome](bool accepted) {
            ++outcome.completions;
            if (!MainQueue::isMainThread()) ++outcome.completionsOffMain;
            outcome.accepted = accepted;
        };
        switch (group) {
            case Group::signin:
                login = LoginViewModel::create(service, defaults,
                                               AppDependencies::standardLocalization());
                login->attempt(signedInAddress, [done](LoginViewModel::Outcome result) {
                    done(result.has_value());
                });
                break;
            case Group::titles:
            case Group::exchange:
            case Group::prices:
                // Ended when every route has, not just the price route.
                CatalogueDownload(service, std::make_shared<UserSelectedCountry>(defaults),
                                  AppDependencies::standardStore(), defaults)
                    .downloadCatalogue([&outcome](bool) { ++outcome.downloadCompletions; },
                                       [done](const std::vector<Route>&) { done(false); });
                break;
            case Group::upload:
                history = ReportHistory::create(service, AppDependencies::standardStore(), defaults,
                                                AppDependencies::standard().texts, {});
                history->appeared();
                history->syncUnsentReports(
                    [done](ReportHistory::SyncSummary summary) { done(summary.marked == 1); });
                break;
            case Group::probe:
                service->checkConnectivity(done);
                break;
            case Group::analytics:
                tabBar = std::make_unique<CustomTabBarViewModel>(service, nullptr, defaults);
                tabBar->sendUsageReport();
                break;
        }
    }

    RunLoop loop;
    std::shared_ptr<ObservedService> service = std::make_shared<ObservedService>();
    std::shared_ptr<LoginViewModel> login;
    std::shared_ptr<ReportHistory> history;
    std::unique_ptr<CustomTabBarViewModel> tabBar;
};

}  // namespace

TEST_P(FaultMatrixTest, CallerHearsOnceInTimeAndTheStoreIsOldOrNew) {
    const FaultRow& row = GetParam();
    const Expected& expected = row.expected;
    if (!expected.note.empty()) RecordProperty("rule", expected.note);
    auto& defaults = UserDefaults::standard();

    if (catalogueGroup(row.group)) storeOldCatalogue();
    const auto oldStore = StoreSnapshot::read(storeFile());
    const auto newStore = StoreSnapshot::fromData(StandinProcess::defaultData(), "fr");
    ASSERT_EQ(oldStore, catalogueGroup(row.group) ? StoreSnapshot::fromData(oldCatalogue(), "fr")
                                                  : StoreSnapshot::read(storeFile()));
    ASSERT_NE(oldStore.prices, newStore.prices);
    defaults.setString(CatalogueDownload::lastUpdateKey, staleUpdate);
    if (row.group == Group::upload || row.group == Group::analytics) signIn();
    if (row.group == Group::upload) {
        update([](Context& context) { context.insert(unsentReport()); });
    }

    ASSERT_STANDIN(standin, standinArguments(row));
    RefusingPort refusing;
    if (row.fault == Fault::refused) {
        ASSERT_GT(refusing.port, 0);
        const std::string address = "127.0.0.1:" + std::to_string(refusing.port);
        if (row.group == Group::probe) {
            setenv("VELMORA_PROBE_URL", ("http://" + address + "/").c_str(), 1);
        } else {
            setenv("VELMORA_SERVICE_HOST", address.c_str(), 1);
        }
    }

    Log::Capture log;
    const long peakBefore = peakKilobytes();
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome;
    start(row.group, outcome);
    // The usage report has no completion of its own: it has ended when the client has
    // let go of every completion it was given.
    const auto ended = [&] {
        return row.group == Group::analytics
                   ? !service->deliveries().empty() && service->outstanding() == 0
                   : outcome.completions > 0;
    };
    ASSERT_TRUE(loop.runUntil(ended)) << "no completion";
    const auto elapsed = std::chrono::steady_clock::now() - started;
    finishEverything();
    const long peakGrowth = peakKilobytes() - peakBefore;

    // Once, on the main thread, in time.
    if (row.group != Group::analytics) {
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.completionsOffMain, 0);
    }
    // A download's outcome is what it stored, checked below.
    if (row.group != Group::analytics && !catalogueGroup(row.group)) {
        EXPECT_EQ(outcome.accepted, expected.accepted);
    }
    if (catalogueGroup(row.group)) {
        EXPECT_EQ(outcome.downloadCompletions, 1);
    }
    EXPECT_LT(elapsed, budget);

    // What the client handed back for each of the group's routes: a transport error on
    // its own thread, then the reply, if any, on the main thread (the upload's on the
    // client's thread).
    for (const Route route : clientRoutesOf(row.group)) {
        std::vector<ObservedService::Delivery> seen;
        for (const auto& delivery : service->deliveries()) {
            if (delivery.route == route) seen.push_back(delivery);
        }
        SCOPED_TRACE(EndPointRouter::of(route).routeName());
        ASSERT_EQ(seen.size(), std::size_t(expected.error) + std::size_t(expected.reply));
        if (expected.error) {
            EXPECT_TRUE(seen.front().error);
            EXPECT_FALSE(seen.front().onMainThread);
        }
        if (expected.reply) {
            EXPECT_TRUE(seen.back().reply);
            EXPECT_EQ(seen.back().onMainThread, row.group != Group::upload);
        }
    }
    if (row.group == Group::analytics) {
        EXPECT_EQ(service->deliveries().empty() ? false : service->deliveries().back().reply,
                  expected.accepted);
    }
    if (expected.logged) {
        EXPECT_TRUE(log.contains(expected.logged)) << expected.logged;
    }

    // The store: the group's rows old or new as the rule says, everything else old.
    const auto store = StoreSnapshot::read(storeFile());
    const auto& want = expected.accepted ? newStore : oldStore;
    switch (row.group) {
        case Group::titles: {
            auto titles = oldStore.titles;
            titles["Usage"] = want.titles.at("Usage");
            EXPECT_EQ(store.titles, titles);
            break;
        }
        case Group::exchange:
            EXPECT_EQ(store.exchange, want.exchange);
            break;
        case Group::prices:
            EXPECT_EQ(store.prices, want.prices);
            break;
        default:
            // Nothing of the catalogue was stored before, nor may be now.
            EXPECT_EQ(store, oldStore);
    }
    if (catalogueGroup(row.group)) {
        // The routes that dropped kept their rows. Title copies of replaced prices stay
        // until their title route's next reply, so the titles are only checked where
        // their own routes answered.
        if (row.group != Group::prices) {
            EXPECT_EQ(store.prices, oldStore.prices);
        }
        if (row.group != Group::exchange) {
            EXPECT_EQ(store.exchange, oldStore.exchange);
        }
        EXPECT_EQ(defaults.string(CatalogueDownload::lastUpdateKey) != staleUpdate,
                  expected.stamped);
    } else {
        EXPECT_EQ(defaults.string(CatalogueDownload::lastUpdateKey), staleUpdate);
    }
    // Signed in only by an accepted reply; a failure leaves the flag unset.
    if (row.group == Group::signin) {
        EXPECT_EQ(defaults.boolValue(UserAuthorization::isAuthroziedKey).value_or(false),
                  expected.accepted);
    }
    // Marked as sent only when the service accepted it; the record itself intact.
    if (row.group == Group::upload) {
        const auto reports = storedReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].isSynced, expected.accepted);
        auto unsent = reports[0];
        unsent.isSynced = false;
        unsent.rowid = 0;
        EXPECT_EQ(unsent, unsentReport());
    }

    // The reply was refused at its cap, not decoded at full size.
    if (peakIsTheProgramsOwn) {
        EXPECT_LT(peakGrowth, memoryBoundKilobytes)
            << "peak memory grew by " << peakGrowth << " KB";
    }
}

INSTANTIATE_TEST_SUITE_P(RouteGroupsTimesFaults, FaultMatrixTest, testing::ValuesIn(matrix()),
                         NamedCase());
