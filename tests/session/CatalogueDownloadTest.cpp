#include "session/CatalogueDownload.h"

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "WorkedExamples.h"
#include "catalogue/AnnualExchangeData.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "service/Service.h"
#include "session/UserSelectedCountry.h"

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
    SharedDB::shared().read([&](Context& context) {
        counted.prices = CoreDataUtility::fetch<PriceData>(context)->size();
        counted.bands = CoreDataUtility::fetch<AnnualExchangeData>(context)->size();
    });
    return counted;
}

template <class Entity>
size_t countOf() {
    size_t count = 0;
    SharedDB::shared().read(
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

class CatalogueDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        UserSelectedCountry(UserDefaults::standard())
            .setCountryModel({"France", true, true, "fr", "€"});
    }

    // Downloads with the stand-in as given and waits until the writes have run;
    // says how often the completion ran, on the main thread.
    int download(StandinProcess& standin) {
        EXPECT_TRUE(standin.running());
        int completions = 0;
        bool settled = false;
        CatalogueDownload(std::make_shared<Service>(),
                          std::make_shared<UserSelectedCountry>(UserDefaults::standard()),
                          SharedDB::shared(), UserDefaults::standard())
            .downloadCatalogue(
                [&](bool) {
                    EXPECT_TRUE(MainQueue::isMainThread());
                    ++completions;
                },
                [&] {
                    EXPECT_TRUE(MainQueue::isMainThread());
                    settled = true;
                });
        EXPECT_TRUE(loop.runUntil([&] { return settled; }));
        SharedDB::shared().updateQueue().waitUntilAllOperationsAreFinished();
        return completions;
    }

    void expectWorkedExamples() { WorkedExamples::expectBothExamples(loop); }

    RunLoop loop;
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
    for (const char* route :
         {"get-headers", "get-usages", "get-item-descriptions", "get-material-texts",
          "get-annual-exchange-data", "get-tiers", "get-price-data"}) {
        EXPECT_NE(standin.output().find(std::string("GET /vl/public/api/v1/") + route + " 200"),
                  std::string::npos)
            << route;
    }
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, ArrivalOrderDoesNotChangeTheFigures) {
    // Every title reply arrives well after the price reply.
    std::vector<std::string> late;
    for (const char* route : {"get-headers", "get-usages", "get-item-descriptions",
                              "get-material-texts", "get-tiers"}) {
        late.insert(late.end(), {"--fault", std::string(route) + "=delay:250"});
    }
    StandinProcess standin(late);
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    expectWorkedExamples();
    // And again, so that titles written after prices meet stored price rows.
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), sampleCatalogue);
    expectWorkedExamples();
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
        // A title reply that decodes with no rows empties its own route's rows but
        // keeps the copies that prices link to.
        {"title route, error body", "get-usages", "status500", sampleCatalogue, true},
        {"title route, empty body", "get-usages", "empty", sampleCatalogue, true},
        {"title route, not JSON", "get-usages", "malformed", sampleCatalogue, true},
        {"title route, dropped", "get-usages", "drop", sampleCatalogue, false},
        {"bands, error body", "get-annual-exchange-data", "status500", sampleCatalogue, true},
        {"bands, dropped", "get-annual-exchange-data", "drop", sampleCatalogue, false},
        {"prices, error body", "get-price-data", "status500", sampleCatalogue, true},
        {"prices, empty body", "get-price-data", "empty", sampleCatalogue, true},
        {"prices, not JSON", "get-price-data", "malformed", sampleCatalogue, true},
        {"prices, dropped", "get-price-data", "drop", sampleCatalogue, false},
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
        std::vector<std::string> arguments = {"--fault", c.route + "=" + c.kind};
        for (const char* route :
             {"get-headers", "get-usages", "get-item-descriptions", "get-material-texts",
              "get-annual-exchange-data", "get-tiers", "get-price-data"}) {
            if (route != c.route)
                arguments.insert(arguments.end(), {"--fault", std::string(route) + "=drop"});
        }
        StandinProcess faulty(arguments);
        UserDefaults::standard().removeObject("lastUpdate");
        EXPECT_EQ(download(faulty), 1);  // a dropped price reply still ends the download
        EXPECT_EQ(counts(), c.after);
        EXPECT_EQ(UserDefaults::standard().contains("lastUpdate"), c.lastUpdateWritten);
        expectWorkedExamples();  // the prices kept their titles
    }
}

TEST_F(CatalogueDownloadTest, OfflineEndsAtOnceAndSendsNothing) {
    StandinProcess standin({"--fault", "probe=empty"});
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(standin.output().find("/vl/public/api"), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard().contains("lastUpdate"));
    EXPECT_EQ(counts(), (StoreCounts{}));
}

TEST_F(CatalogueDownloadTest, PriceAndBandRoutesNameTheKeptCountrysCode) {
    struct Case {
        const char* rule;
        std::optional<Bytes> stored;  // the "countryModel" bytes; none: the key is absent
        std::string code;
    };
    const Case cases[] = {
        {"the country's own code, not the interface language",
         encodeCountryModel({"Australia", true, true, "au", "A$"}), "au"},
        {"no country kept", std::nullopt, "en"},
        {"an undecodable country counts as none", Bytes{'{', 'x'}, "en"},
    };
    auto& defaults = UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        if (c.stored) {
            defaults.setData(UserSelectedCountry::countryModelKey, *c.stored);
        } else {
            defaults.removeObject(UserSelectedCountry::countryModelKey);
        }
        auto service = std::make_shared<RecordingService>();
        bool settled = false;
        CatalogueDownload(service, std::make_shared<UserSelectedCountry>(defaults),
                          SharedDB::shared(), defaults)
            .downloadCatalogue({}, [&] { settled = true; });
        ASSERT_TRUE(loop.runUntil([&] { return settled; }));
        std::vector<std::string> codes;
        for (const auto& route : service->routes) {
            if (route.route() == EndPointRouter::Case::price ||
                route.route() == EndPointRouter::Case::annualExchangeData) {
                codes.push_back(route.languageCode());
            }
        }
        EXPECT_EQ(codes, (std::vector<std::string>{c.code, c.code}));
    }
}

TEST_F(CatalogueDownloadTest, PriceReplyWithoutRowsKeepsThePrices) {
    {
        StandinProcess good;
        download(good);
    }
    const auto data = TestSupport::home() / "empty-prices";
    std::filesystem::copy(StandinProcess::defaultData(), data,
                          std::filesystem::copy_options::recursive);
    TestSupport::writeFile(data / "catalogue/fr/get-price-data.json",
                           R"({"status": true, "code": 200, "data": []})");
    StandinProcess empty({}, data);
    EXPECT_EQ(download(empty), 1);
    EXPECT_EQ(counts().prices, 44u);
    expectWorkedExamples();
}

TEST_F(CatalogueDownloadTest, CountryCodeThatMakesNoUrlStillEndsTheDownload) {
    // The code comes from the service's user record; with a blank in it the price and
    // band requests are never sent.
    UserSelectedCountry(UserDefaults::standard())
        .setCountryModel({"Brasil", true, true, "pt BR", "R$"});
    StandinProcess standin;
    EXPECT_EQ(download(standin), 1);
    EXPECT_EQ(counts(), (StoreCounts{}));
    EXPECT_EQ(countOf<Headers>(), 2u);  // the title routes were fetched and stored
    EXPECT_EQ(standin.output().find("get-price-data"), std::string::npos);
}
