#include "platform/HttpTransport.h"
#include "session/CatalogueDownload.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <nlohmann/json.hpp>
#include <set>

#include "NamedCase.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "WorkedExamples.h"
#include "calculation/PriceLookup.h"
#include "catalogue/AnnualExchangeData.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "service/Service.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

// What the store holds after a download. Title entities are left out: besides
// their own route's rows they hold the copies linked from prices, and copies of
// replaced prices linger until their title route's next reply.
struct StoreCounts {
    size_t prices = 0;
    size_t bands = 0;
    bool operator==(const StoreCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StoreCounts& c) {
    return out << "prices " << c.prices << ", bands " << c.bands;
}

StoreCounts counts() {
    StoreCounts counted;
    AppDependencies::standardStore().read([&](Context& context) {
        counted.prices = CoreDataUtility::fetch<PriceData>(context)->size();
        counted.bands = CoreDataUtility::fetch<AnnualExchangeData>(context)->size();
    });
    return counted;
}

template <class Entity>
size_t countOf() {
    size_t count = 0;
    AppDependencies::standardStore().read(
        [&](Context& context) { count = CoreDataUtility::fetch<Entity>(context)->size(); });
    return count;
}

const StoreCounts sampleCatalogue{44, 3};

// Reachable, and records the routes asked for without ever replying.
class RecordingService final : public ServiceProtocol {
public:
    void request(std::shared_ptr<RequestProtocol> request, ServiceCompletion) override {
        routes.push_back(request->route());
    }
    void sendJSON(std::shared_ptr<RequestProtocol>, const nlohmann::json&,
                  ServiceCompletion) override {}
    void checkConnectivity(std::function<void(bool)> completion) override {
        MainQueue::post([completion = std::move(completion)] { completion(true); });
    }

    std::vector<EndPointRouter> routes;
};

const auto& allRoutes = StandinProcess::catalogueRoutes;

// Stand-in arguments under which only `route` answers as given and every other
// route drops its connection, so that only that route's reply is handled.
std::vector<std::string> onlyAnswering(const std::string& route, const std::string& kind = "") {
    std::vector<std::string> arguments;
    if (!kind.empty()) arguments = {"--fault", route + "=" + kind};
    for (const char* other : allRoutes) {
        if (other != route)
            arguments.insert(arguments.end(), {"--fault", std::string(other) + "=drop"});
    }
    return arguments;
}

// "lastUpdate" as a stale earlier download left it.
const std::string staleUpdate = "01.01.2000, 00:00 AM";

// Whether `text` is "lastUpdate" as the download writes it at some time between
// `from` and `to` (it holds minutes only).
bool writtenBetween(const std::optional<std::string>& text,
                    std::chrono::system_clock::time_point from,
                    std::chrono::system_clock::time_point to) {
    if (!text) return false;
    for (auto time = from; time < to; time += std::chrono::minutes(1)) {
        if (*text == DateText::format(time, DateText::dayAndTime)) return true;
    }
    return *text == DateText::format(to, DateText::dayAndTime);
}

// Every identifier of a catalogue file pushed past the 16-bit range ("id" and each
// "..._id", nested titles included), and every upper band limit with them.
void widenIdentifiers(nlohmann::json& value) {
    if (value.is_array()) {
        for (auto& element : value)
            widenIdentifiers(element);
        return;
    }
    if (!value.is_object()) return;
    for (auto& [key, field] : value.items()) {
        const bool identifier = key == "id" || key.ends_with("_id");
        if ((identifier || key == "annual_exchange_max") && field.is_number_integer()) {
            field = field.get<int>() + 40000;
        } else {
            widenIdentifiers(field);
        }
    }
}

std::filesystem::path wideCatalogue() {
    return StandinProcess::changedData("wide-identifiers", widenIdentifiers);
}

class CatalogueDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        UserSelectedCountry(UserDefaults::standard())
            .setCountryModel({"France", true, true, "fr", "€"});
    }

    // Downloads with the stand-in as given and waits until every route has ended, then
    // for anything it left queued; says how often the completion ran (on the main thread,
    // before the end).
    int download(StandinProcess& standin) {
        EXPECT_TRUE(standin.running()) << standin.startFailure();
        int completions = 0;
        int ends = 0;
        CatalogueDownload(std::make_shared<Service>(HttpTransport::shared()),
                          std::make_shared<UserSelectedCountry>(UserDefaults::standard()),
                          AppDependencies::standardStore(), UserDefaults::standard())
            .downloadCatalogue(
                [&](bool) {
                    EXPECT_TRUE(MainQueue::isMainThread());
                    EXPECT_EQ(ends, 0);
                    ++completions;
                },
                [&](const std::vector<EndPointRouter::Case>& routes) {
                    EXPECT_TRUE(MainQueue::isMainThread());
                    notStored = routes;
                    ++ends;
                });
        EXPECT_TRUE(loop.runUntil([&] { return ends > 0; }, std::chrono::seconds(60)));
        AppDependencies::standardStore().finishQueuedWork([this] { loop.drain(); });
        EXPECT_EQ(ends, 1);
        return completions;
    }

    void expectWorkedExamples() { WorkedExamples::expectBothExamples(loop); }

    RunLoop loop;
    // The routes the last download() named as not stored when it ended.
    std::vector<EndPointRouter::Case> notStored;
};

}  // namespace

TEST_F(CatalogueDownloadTest, SampleCatalogueGivesTheWorkedExamples) {
    StandinProcess standin;
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    // Each price and band has title copies of its own beside the routes' rows.
    EXPECT_EQ(countOf<Headers>(), 2u + 44);
    EXPECT_EQ(countOf<Usage>(), 2u + 44);
    EXPECT_EQ(countOf<ItemDescription>(), 11u + 44);
    EXPECT_EQ(countOf<MatarialText>(), 3u + 44);
    EXPECT_EQ(countOf<Tiers>(), 3u + 3);
    EXPECT_TRUE(UserDefaults::standard().string("lastUpdate"));
    for (const char* route : allRoutes) {
        EXPECT_NE(standin.output().find(std::string("GET /vl/public/api/v1/") + route + " 200"),
                  std::string::npos)
            << route;
    }
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, IdentifiersPastSixteenBitsGiveTheFiguresOfSmallOnes) {
    using WorkedExamples::calculate;
    std::optional<ScenarioCost> small[2];
    {
        StandinProcess standin;
        download(standin);
        small[0] = calculate(loop, CalculationTab::current, WorkedExamples::currentInputs);
        small[1] = calculate(loop, CalculationTab::future, WorkedExamples::futureInputs);
    }
    StandinProcess wide({}, wideCatalogue());
    Log::Capture log;
    EXPECT_EQ(download(wide), 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    EXPECT_TRUE(log.contains(
        R"(Catalogue reply of PriceDatum rows: data[0]: "id" 40001 is outside -32768...32767, stored as 0)"));
    WorkedExamples::expectCost(
        calculate(loop, CalculationTab::current, WorkedExamples::currentInputs), *small[0]);
    WorkedExamples::expectCost(
        calculate(loop, CalculationTab::future, WorkedExamples::futureInputs), *small[1]);
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, APriceWithAWideIdentifierStillCountsInItsLookup) {
    // Two prices under the same four titles add up; the second's identifiers do not fit.
    const auto row = [](int id, const char* price) {
        return nlohmann::json{
            {"id", id},
            {"item_description_id", id},
            {"latest_price", price},
            {"header_data", {{"id", 1}, {"title", PriceKey::velmora}}},
            {"material_short", {{"id", 3}, {"title", PriceKey::singleUse}}},
            {"usages_data", {{"id", 1}, {"title", PriceKey::currentUsage}}},
            {"item_description", {{"id", id}, {"title", PriceKey::pricePerScope}}}};
    };
    const nlohmann::json reply{{"status", true}, {"data", {row(7, "10"), row(40000, "2.5")}}};
    AppDependencies::standard().catalogueDownload()->storeCatalogueReply(
        EndPointRouter::Case::price, reply.dump());
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    double figure = -1;
    PriceLookup(AppDependencies::standardStore(), UserDefaults::standard(), "")
        .lookupPrice(PriceKey::item(PriceKey::velmora, PriceKey::singleUse, PriceKey::currentUsage,
                                    PriceKey::pricePerScope),
                     [&](double value) { figure = value; });
    EXPECT_DOUBLE_EQ(figure, 12.5);
}

TEST_F(CatalogueDownloadTest, ArrivalOrderDoesNotChangeTheFigures) {
    // Every title reply is held past the completion, which follows the price reply; the
    // second time, titles written after prices meet stored price rows.
    for (const char* release : {"release-first", "release-second"}) {
        SCOPED_TRACE(release);
        const auto file = TestSupport::home() / release;
        std::vector<std::string> late;
        for (const char* route : {"get-headers", "get-usages", "get-item-descriptions",
                                  "get-material-texts", "get-tiers"}) {
            late.insert(late.end(), {"--fault", std::string(route) + "=hold:" + file.string()});
        }
        ASSERT_STANDIN(standin, late);
        int completions = 0;
        std::optional<std::vector<EndPointRouter::Case>> ended;
        AppDependencies::standard().catalogueDownload()->downloadCatalogue(
            [&](bool) { ++completions; },
            [&](const std::vector<EndPointRouter::Case>& routes) { ended = routes; });
        ASSERT_TRUE(loop.runUntil([&] { return completions > 0; }, std::chrono::seconds(60)));
        EXPECT_FALSE(ended);  // the titles are still held
        EXPECT_EQ(counts().prices, sampleCatalogue.prices);
        expectWorkedExamples();  // the prices carry their own title copies
        TestSupport::writeFile(file, "");
        ASSERT_TRUE(loop.runUntil([&] { return ended.has_value(); }, std::chrono::seconds(60)));
        AppDependencies::standardStore().finishQueuedWork([this] { loop.drain(); });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(*ended, std::vector<EndPointRouter::Case>{});
        EXPECT_EQ(counts(), sampleCatalogue);
        expectWorkedExamples();  // and keep them when the titles come late
    }
}

namespace {

struct EndCase {
    const char* rule;
    std::vector<std::string> standinArguments;
    std::vector<EndPointRouter::Case> notStored;
};

class CatalogueDownloadEndTest : public CatalogueDownloadTest,
                                 public testing::WithParamInterface<EndCase> {};

std::vector<EndCase> endCases() {
    using Route = EndPointRouter::Case;
    return {
        {"EveryReplyStored", {}, {}},
        {"ADroppedTitleRouteIsNamed", {"--fault", "get-tiers=drop"}, {Route::tiers}},
        {"AnUndecodableBandReplyIsNamed",
         {"--fault", "get-annual-exchange-data=malformed"},
         {Route::annualExchangeData}},
        {"APriceErrorStatusIsNamed", {"--fault", "get-price-data=status500"}, {Route::price}},
        {"TwoFailedRoutesAreBothNamed",
         {"--fault", "get-usages=status500", "--fault", "get-headers=drop"},
         {Route::headers, Route::usages}},
    };
}

}  // namespace

TEST_P(CatalogueDownloadEndTest, TheEndNamesEveryRouteWhoseReplyWasNotStored) {
    ASSERT_STANDIN(standin, GetParam().standinArguments);
    EXPECT_EQ(download(standin), 1);
    auto named = notStored;
    std::sort(named.begin(), named.end());
    auto expected = GetParam().notStored;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
}

INSTANTIATE_TEST_SUITE_P(CatalogueDownload, CatalogueDownloadEndTest, testing::ValuesIn(endCases()),
                         NamedCase());

TEST_F(CatalogueDownloadTest, LastUpdateCarriesTheAmPmMarkOfTheAppsLanguage) {
    UserDefaults::standard().setStringArray("AppleLanguages", {"ar", "en"});
    StandinProcess standin;
    EXPECT_EQ(download(standin), 1);
    const std::string written = UserDefaults::standard().string("lastUpdate").value_or("");
    // Hours 00 to 23, then the Arabic morning or evening mark.
    EXPECT_TRUE(written.ends_with(" \u0635") || written.ends_with(" \u0645")) << written;
}

TEST_F(CatalogueDownloadTest, FaultsKeepWhatTheStoreHeld) {
    struct Case {
        const char* rule;
        std::string route;
        std::string kind;
        StoreCounts after;
        bool lastUpdateWritten;
    };
    const Case cases[] = {
        // A reply with an error status is a failed one, though its body decodes. A
        // title reply that decodes with no rows empties its own route's rows but keeps
        // the copies that prices link to.
        {"title route, error body", "get-usages", "status500", sampleCatalogue, false},
        {"title route, empty body", "get-usages", "empty", sampleCatalogue, true},
        {"title route, not JSON", "get-usages", "malformed", sampleCatalogue, true},
        {"title route, dropped", "get-usages", "drop", sampleCatalogue, false},
        {"bands, error body", "get-annual-exchange-data", "status500", sampleCatalogue, false},
        {"bands, dropped", "get-annual-exchange-data", "drop", sampleCatalogue, false},
        {"prices, error body", "get-price-data", "status500", sampleCatalogue, false},
        {"prices, empty body", "get-price-data", "empty", sampleCatalogue, true},
        {"prices, not JSON", "get-price-data", "malformed", sampleCatalogue, true},
        {"prices, dropped", "get-price-data", "drop", sampleCatalogue, false},
        // Refused by the client as transport errors.
        {"prices, 80 MB once decompressed", "get-price-data", "oversized", sampleCatalogue, false},
        {"prices, nested past every reader", "get-price-data", "deep", sampleCatalogue, false},
        {"title route, nested past every reader", "get-tiers", "deep", sampleCatalogue, false},
    };
    {
        StandinProcess good;
        download(good);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        {
            StandinProcess good;  // back to the full catalogue first
            download(good);
        }
        // Only the faulty route answers afterwards: every other one is slow enough
        // for the last update to be the faulty route's, if it writes one.
        StandinProcess faulty(onlyAnswering(c.route, c.kind));
        UserDefaults::standard().removeObject("lastUpdate");
        EXPECT_EQ(download(faulty), 1);  // a dropped price reply still ends the download
        EXPECT_EQ(counts(), c.after);
        EXPECT_EQ(UserDefaults::standard().contains("lastUpdate"), c.lastUpdateWritten);
        expectWorkedExamples();  // the prices kept their titles
    }
}

TEST_F(CatalogueDownloadTest, RepliesCutOffAfterTheirBodyAreStillStored) {
    // Each reply comes whole and then the connection closes short of its announced
    // length: the client reports the error, then hands over the body as a reply.
    std::vector<std::string> arguments;
    for (const char* route : allRoutes)
        arguments.insert(arguments.end(), {"--fault", std::string(route) + "=truncated"});
    StandinProcess standin(arguments);
    Log::Capture log;
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    EXPECT_TRUE(UserDefaults::standard().contains("lastUpdate"));
    EXPECT_TRUE(log.contains("transfer closed"));
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, OfflineEndsAtOnceAndSendsNothing) {
    StandinProcess standin({"--fault", "probe=empty"});
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(standin.output().find("/vl/public/api"), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard().contains("lastUpdate"));
    EXPECT_EQ(counts(), (StoreCounts{}));
}

namespace {

struct KeptCountryCase {
    const char* rule;
    std::optional<Bytes> stored;  // the "countryModel" bytes; none: the key is absent
    std::string code;
};

class CatalogueDownloadKeptCountryTest : public CatalogueDownloadTest,
                                         public testing::WithParamInterface<KeptCountryCase> {};

std::vector<KeptCountryCase> keptCountryCases() {
    return {
        {"TheCountrysOwnCodeNotTheInterfaceLanguage",
         encodeCountryModel({"Australia", true, true, "au", "A$"}), "au"},
        {"NoCountryKept", std::nullopt, "en"},
        {"AnUndecodableCountryCountsAsNone", Bytes{'{', 'x'}, "en"},
    };
}

}  // namespace

TEST_P(CatalogueDownloadKeptCountryTest, PriceAndBandRoutesNameTheKeptCountrysCode) {
    const KeptCountryCase& c = GetParam();
    auto& defaults = UserDefaults::standard();
    if (c.stored) {
        defaults.setData(UserSelectedCountry::countryModelKey, *c.stored);
    } else {
        defaults.removeObject(UserSelectedCountry::countryModelKey);
    }
    auto service = std::make_shared<RecordingService>();
    bool finished = false;
    CatalogueDownload(service, std::make_shared<UserSelectedCountry>(defaults),
                      AppDependencies::standardStore(), defaults)
        .downloadCatalogue([&](bool) { finished = true; });
    ASSERT_TRUE(loop.runUntil([&] { return finished; }));
    std::vector<std::string> codes;
    for (const auto& route : service->routes) {
        if (route.route() == EndPointRouter::Case::price ||
            route.route() == EndPointRouter::Case::annualExchangeData) {
            codes.push_back(route.languageCode());
        }
    }
    EXPECT_EQ(codes, (std::vector<std::string>{c.code, c.code}));
}

INSTANTIATE_TEST_SUITE_P(CatalogueDownload, CatalogueDownloadKeptCountryTest,
                         testing::ValuesIn(keptCountryCases()), NamedCase());

TEST_F(CatalogueDownloadTest, EachHandledReplyRewritesLastUpdate) {
    for (const char* route : allRoutes) {
        SCOPED_TRACE(route);
        StandinProcess standin(onlyAnswering(route));
        UserDefaults::standard().setString(CatalogueDownload::lastUpdateKey, staleUpdate);
        const auto from = std::chrono::system_clock::now();
        EXPECT_EQ(download(standin), 1);
        const auto to = std::chrono::system_clock::now();
        EXPECT_TRUE(writtenBetween(
            UserDefaults::standard().string(CatalogueDownload::lastUpdateKey), from, to))
            << UserDefaults::standard().string(CatalogueDownload::lastUpdateKey).value_or("none");
    }
}

TEST_F(CatalogueDownloadTest, PriceReplyWithoutRowsKeepsThePricesAndRewritesLastUpdate) {
    {
        StandinProcess good;
        download(good);
    }
    const auto data = TestSupport::home() / "empty-prices";
    std::filesystem::copy(StandinProcess::defaultData(), data,
                          std::filesystem::copy_options::recursive);
    TestSupport::writeFile(data / "catalogue/fr/get-price-data.json",
                           R"({"status": true, "code": 200, "data": []})");
    // Only the price route answers, so the rewrite is its own.
    StandinProcess empty(onlyAnswering("get-price-data"), data);
    UserDefaults::standard().setString(CatalogueDownload::lastUpdateKey, staleUpdate);
    const auto from = std::chrono::system_clock::now();
    EXPECT_EQ(download(empty), 1);
    const auto to = std::chrono::system_clock::now();
    EXPECT_EQ(counts(), sampleCatalogue);
    EXPECT_TRUE(writtenBetween(UserDefaults::standard().string(CatalogueDownload::lastUpdateKey),
                               from, to));
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, ACountryCodeTheServiceDoesNotKnowStillEndsTheDownload) {
    // The code comes from the service's user record; with a blank in it the price and
    // band requests ask, encoded, for a language the service has no catalogue of.
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"Brasil", true, true, "pt BR", "R$"});
    StandinProcess standin;
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), (StoreCounts{}));
    EXPECT_EQ(countOf<Headers>(), 2u);  // the title routes were fetched and stored
    EXPECT_NE(standin.output().find("get-price-data 404"), std::string::npos) << standin.output();
}

namespace {

// A price reply of `count` rows, each with its four titles.
std::string priceReply(int count, const std::string& price) {
    nlohmann::json rows = nlohmann::json::array();
    for (int id = 1; id <= count; ++id) {
        rows.push_back(
            {{"id", id % 30000},
             {"latest_price", price},
             {"header_data", {{"id", 1}, {"title", PriceKey::velmora}}},
             {"material_short", {{"id", 3}, {"title", PriceKey::singleUse}}},
             {"usages_data", {{"id", 1}, {"title", PriceKey::currentUsage}}},
             {"item_description", {{"id", id}, {"title", "Item " + std::to_string(id)}}}});
    }
    return nlohmann::json{{"status", true}, {"data", rows}}.dump();
}

// Counts price rows through a connection of its own, as another process would.
class StoreReader final {
public:
    StoreReader() {
        sqlite3_open_v2(AppDependencies::standardStore().persistentContainer().file().c_str(),
                        &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(handle, 10000);
    }
    ~StoreReader() { sqlite3_close_v2(handle); }
    long prices() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT count(*) FROM \"PriceData\"", -1, &statement, nullptr);
        const long count =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return count;
    }

private:
    sqlite3* handle = nullptr;
};

}  // namespace

TEST_F(CatalogueDownloadTest, AReaderSeesThePricesAsTheyWereOrAsTheReplyHasThem) {
    using Route = EndPointRouter::Case;
    const auto download = AppDependencies::standard().catalogueDownload();
    download->storeCatalogueReply(Route::price, priceReply(3000, "1"));
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    StoreReader reader;
    ASSERT_EQ(reader.prices(), 3000);

    std::atomic<bool> written = false;
    long countWhenHandled = -1;
    download->storeCatalogueReply(Route::price, priceReply(4000, "2"), [&] {
        StoreReader other;
        countWhenHandled = other.prices();
        written = true;
    });
    std::set<long> seen;
    while (!written)
        seen.insert(reader.prices());
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    seen.insert(reader.prices());
    EXPECT_EQ(countWhenHandled, 4000);  // handled (and so stamped) only once committed
    for (long count : seen)
        EXPECT_TRUE(count == 3000 || count == 4000) << "a reader saw " << count << " prices";
}

namespace {

// The real client, counting the reply handlers it has let go: once every one is, every
// reply has been handed over and the service has nothing more to give.
class HandlerCountingService final : public ServiceProtocol {
public:
    void request(std::shared_ptr<RequestProtocol> request, ServiceCompletion completion) override {
        auto held = std::make_shared<Held>(std::move(completion), released);
        client.request(std::move(request), [held](std::shared_ptr<ResponseProtocol> response,
                                                  std::optional<ServiceError> error) {
            held->completion(response, error);
        });
    }
    void sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                  ServiceCompletion completion) override {
        client.sendJSON(std::move(request), record, std::move(completion));
    }
    void checkConnectivity(std::function<void(bool)> completion) override {
        client.checkConnectivity(std::move(completion));
    }
    int handlersLetGo() const { return *released; }

private:
    struct Held {
        Held(ServiceCompletion completion, std::shared_ptr<std::atomic<int>> released)
            : completion(std::move(completion)), released(std::move(released)) {}
        // The handler goes first, then it counts: whatever letting it go posts is posted by then.
        ~Held() {
            completion = nullptr;
            ++*released;
        }
        ServiceCompletion completion;
        std::shared_ptr<std::atomic<int>> released;
    };

    Service client{HttpTransport::shared()};
    std::shared_ptr<std::atomic<int>> released = std::make_shared<std::atomic<int>>(0);
};

// Holds the store's write queue from its making until its end, so that writes submitted
// meanwhile wait; let go on every path out of a test, or the queue would never drain.
class HeldWriteQueue final {
public:
    HeldWriteQueue() {
        AppDependencies::standardStore().updateQueue().addOperation(
            [released = release.get_future().share()] { released.wait(); });
    }
    ~HeldWriteQueue() { letGo(); }
    void letGo() {
        if (!letGone.exchange(true)) release.set_value();
    }

private:
    std::promise<void> release;
    std::atomic<bool> letGone = false;
};

}  // namespace

TEST_F(CatalogueDownloadTest, CompletionFollowsThePriceRowsWriteAndItsStamp) {
    ASSERT_STANDIN(standin);
    auto service = std::make_shared<HandlerCountingService>();
    HeldWriteQueue held;
    int completions = 0;
    bool ended = false;
    std::optional<std::string> stampAtCompletion;
    size_t pricesAtCompletion = 0;
    CatalogueDownload(service, std::make_shared<UserSelectedCountry>(UserDefaults::standard()),
                      AppDependencies::standardStore(), UserDefaults::standard())
        .downloadCatalogue(
            [&](bool) {
                EXPECT_TRUE(MainQueue::isMainThread());
                ++completions;
                stampAtCompletion =
                    UserDefaults::standard().string(CatalogueDownload::lastUpdateKey);
                pricesAtCompletion = counts().prices;
            },
            [&](const std::vector<EndPointRouter::Case>&) {
                EXPECT_EQ(completions, 1);
                ended = true;
            });
    // Every reply has arrived and been handed to the store, whose writes wait.
    ASSERT_TRUE(loop.runUntil(
        [&] { return service->handlersLetGo() == static_cast<int>(std::size(allRoutes)); }));
    loop.drain();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(UserDefaults::standard().contains(CatalogueDownload::lastUpdateKey));

    held.letGo();
    ASSERT_TRUE(loop.runUntil([&] { return completions > 0; }));
    EXPECT_TRUE(stampAtCompletion.has_value());
    EXPECT_EQ(pricesAtCompletion, sampleCatalogue.prices);
    ASSERT_TRUE(loop.runUntil([&] { return ended; }));
    AppDependencies::standardStore().finishQueuedWork([this] { loop.drain(); });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, AFailedWriteIsDroppedOnceAndLeavesNoStamp) {
    {
        StandinProcess good;
        download(good);
    }
    // From now on the store refuses every price row, as a full disk would.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(AppDependencies::standardStore().persistentContainer().file().c_str(),
                           &handle),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TRIGGER refusePrices BEFORE INSERT ON \"PriceData\" "
                           "BEGIN SELECT RAISE(ABORT, 'prices refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    UserDefaults::standard().setString(CatalogueDownload::lastUpdateKey, staleUpdate);

    StandinProcess prices(onlyAnswering("get-price-data"));
    Log::Capture log;
    EXPECT_EQ(download(prices), 1);  // the download still ends
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Error saving context") != std::string::npos;
                            }),
              1)
        << testing::PrintToString(lines);
    EXPECT_TRUE(log.contains("prices refused"));
    EXPECT_EQ(counts(), sampleCatalogue);
    EXPECT_EQ(UserDefaults::standard().string(CatalogueDownload::lastUpdateKey), staleUpdate);
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, RepliesOfAServiceThatRefusesTheCredentialChangeNothing) {
    {
        StandinProcess good;
        download(good);
    }
    const size_t headers = countOf<Headers>();
    UserDefaults::standard().setString(CatalogueDownload::lastUpdateKey, staleUpdate);
    // Every route answers 401 with a JSON body that decodes as an envelope without rows:
    // the stand-in keeps its credential, the client is given another.
    StandinProcess standin;
    setenv("VELMORA_SERVICE_CREDENTIAL", "bm90IHRoZSBvbmU=", 1);
    EXPECT_EQ(download(standin), 1);
    unsetenv("VELMORA_SERVICE_CREDENTIAL");
    EXPECT_NE(standin.output().find("GET /vl/public/api/v1/get-headers 401"), std::string::npos);
    EXPECT_EQ(counts(), sampleCatalogue);
    EXPECT_EQ(countOf<Headers>(), headers);
    EXPECT_EQ(UserDefaults::standard().string(CatalogueDownload::lastUpdateKey), staleUpdate);
    expectWorkedExamples();
}
