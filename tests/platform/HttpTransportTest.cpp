#include "platform/HttpTransport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "StandinProcess.h"
#include "TestSupport.h"

namespace {

const std::string authorization =
    "Basic R3xvT2pkLmQ9bVZ1cXcyNWh0ZA==";  // the stand-in's default credential

// Collects completions and lets the test wait for a number of them.
struct Results {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::string, HttpResult>> results;
    bool onTransportThread = true;

    HttpTransport::Completion collect(HttpTransport& transport, std::string name) {
        return [this, &transport, name](HttpResult result) {
            std::lock_guard lock(mutex);
            onTransportThread = onTransportThread && transport.isTransportThread();
            results.emplace_back(name, std::move(result));
            arrived.notify_all();
        };
    }
    bool waitFor(size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return results.size() >= count; });
    }
};

HttpRequest api(const StandinProcess& standin, const std::string& route) {
    return {"https://" + standin.host() + "/vl/public/api/v1/" + route,
            "GET",
            {{"authorization", authorization}},
            std::nullopt};
}

}  // namespace

TEST(HttpTransport, UrlValidity) {
    struct Case {
        const char* rule;
        const char* url;
        bool valid;
    };
    const Case cases[] = {
        {"plain https", "https://host.example/vl/public/api/v1/get-headers", true},
        {"plus sign in a query", "https://h.example/check-user?email=a+b@c.de", true},
        {"host with port", "https://127.0.0.1:8443/x?lang=fr", true},
        {"space in the address", "https://h.example/check-user?email=a b@c.de", false},
        {"no scheme", "check-user?email=a@b.c", false},
        {"quote", "https://h.example/x?e=\"a\"", false},
        {"non-ascii", "https://h.example/x?e=\xC3\xA9", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(HttpTransport::isValidUrl(c.url), c.valid);
    }
}

TEST(HttpTransport, RepliesOfEveryStatusCarryTheirBodyOnTheTransportThread) {
    StandinProcess standin({"--fault", "get-usages=status500", "--fault", "get-tiers=empty"});
    ASSERT_TRUE(standin.running());
    HttpTransport transport;
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "ok"));
    transport.send(api(standin, "get-usages"), results.collect(transport, "500"));
    transport.send(api(standin, "get-tiers"), results.collect(transport, "empty"));
    transport.send({"https://" + standin.host() + "/vl/public/api/v1/get-headers", "GET", {}, {}},
                   results.collect(transport, "401"));
    ASSERT_TRUE(results.waitFor(4));
    EXPECT_TRUE(results.onTransportThread);
    for (const auto& [name, result] : results.results) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(result.error);
        if (name == "ok") {
            EXPECT_EQ(result.status, 200);
            EXPECT_NE(result.body.find("VELMORA Reusable"), std::string::npos);
        } else if (name == "500") {
            EXPECT_EQ(result.status, 500);
            EXPECT_NE(result.body.find("\"status\":false"), std::string::npos);
        } else if (name == "empty") {
            EXPECT_EQ(result.status, 200);
            EXPECT_TRUE(result.body.empty());
        } else {
            EXPECT_EQ(result.status, 401);
        }
    }
}

TEST(HttpTransport, ExchangesRunAtOnceAndCompleteInTheirOwnOrder) {
    StandinProcess standin({"--fault", "get-headers=delay:400"});
    ASSERT_TRUE(standin.running());
    HttpTransport transport;
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "slow"));
    transport.send(api(standin, "get-usages"), results.collect(transport, "fast"));
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_EQ(results.results[0].first, "fast");
    EXPECT_EQ(results.results[1].first, "slow");
}

TEST(HttpTransport, TransportFailuresAreErrorsWithWhatArrivedOfTheBody) {
    StandinProcess standin({"--fault", "get-tiers=drop", "--fault", "get-headers=truncated"});
    ASSERT_TRUE(standin.running());
    HttpTransport transport;
    Results results;
    transport.send(api(standin, "get-tiers"), results.collect(transport, "dropped"));
    transport.send({"https://127.0.0.1:1/", "GET", {}, {}}, results.collect(transport, "refused"));
    // The whole body, then the connection closed short of the announced length.
    transport.send(api(standin, "get-headers"), results.collect(transport, "cut off"));
    ASSERT_TRUE(results.waitFor(3));
    const std::map<std::string, std::string> bodies = {
        {"dropped", ""},
        {"refused", ""},
        {"cut off",
         TestSupport::readFile(StandinProcess::defaultData() / "catalogue" / "get-headers.json")}};
    for (const auto& [name, result] : results.results) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(result.error);
        EXPECT_EQ(result.body, bodies.at(name));
    }
}

TEST(HttpTransport, CertificateIsVerifiedAgainstTheTrustedAuthorities) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    unsetenv("VELMORA_CA_BUNDLE");  // the self-signed certificate is not trusted now
    HttpTransport untrusting;
    Results results;
    untrusting.send(api(standin, "get-headers"), results.collect(untrusting, "untrusted"));
    ASSERT_TRUE(results.waitFor(1));
    ASSERT_TRUE(results.results[0].second.error);
    EXPECT_NE(results.results[0].second.error->find("certificate"), std::string::npos)
        << *results.results[0].second.error;
}

TEST(HttpTransport, PostSendsItsBody) {
    StandinProcess standin;
    ASSERT_TRUE(standin.running());
    HttpTransport transport;
    Results results;
    HttpRequest post = api(standin, "save-pdf-data");
    post.method = "POST";
    post.headers.emplace_back("Content-Type", "application/json");
    post.body = R"({"pdf_name":"Ward 4"})";
    transport.send(post, results.collect(transport, "post"));
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.results[0].second.body, R"({"code":200,"status":true})");
    EXPECT_NE(TestSupport::readFile(standin.uploads()).find("Ward 4"), std::string::npos);
}
