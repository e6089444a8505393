#include "platform/HttpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "NamedCase.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/HttpEngine.h"
#include "platform/HttpEngineModule.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"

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
        return arrived.wait_for(lock, std::chrono::seconds(60),
                                [&] { return results.size() >= count; });
    }
    std::string first() {
        std::lock_guard lock(mutex);
        return results.empty() ? std::string() : results.front().first;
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
        {"plain http", "http://captive.example/", true},
        {"scheme in any letter case", "HTTPS://host.example", true},
        {"plus sign in a query", "https://h.example/check-user?email=a+b@c.de", true},
        {"host with port", "https://127.0.0.1:8443/x?lang=fr", true},
        {"bracketed IPv6 host with port", "https://[::1]:8443/x", true},
        {"user part before the host", "https://user:secret@h.example/x", true},
        {"space in the address", "https://h.example/check-user?email=a b@c.de", false},
        {"no scheme", "check-user?email=a@b.c", false},
        {"a scheme other than http", "ftp://h.example/file", false},
        {"no host", "https:///x", false},
        {"port above 65535", "https://h.example:65536/", false},
        {"port not a number", "https://h.example:80a/", false},
        {"empty port", "https://h.example:/", false},
        {"not an IPv6 address", "https://[::g]/", false},
        {"sign not allowed in a host", "https://h$.example/", false},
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
    ASSERT_STANDIN(standin, {"--fault", "get-usages=status500", "--fault", "get-tiers=empty"});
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
        ASSERT_TRUE(result) << result.error().description;
        if (name == "ok") {
            EXPECT_EQ(result->status, 200);
            EXPECT_NE(result->body.find("VELMORA Reusable"), std::string::npos);
        } else if (name == "500") {
            EXPECT_EQ(result->status, 500);
            EXPECT_NE(result->body.find("\"status\":false"), std::string::npos);
        } else if (name == "empty") {
            EXPECT_EQ(result->status, 200);
            EXPECT_TRUE(result->body.empty());
        } else {
            EXPECT_EQ(result->status, 401);
        }
    }
}

// The app joins the thread that made its engine before it ends; the engine goes on sending.
TEST(HttpTransport, JoiningTheEngineMakerLeavesTheEngineSending) {
    ASSERT_STANDIN(standin);
    HttpTransport transport;
    transport.joinEngineMaker();  // no engine yet: nothing to join
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "first"));
    ASSERT_TRUE(results.waitFor(1));
    transport.joinEngineMaker();
    transport.send(api(standin, "get-usages"), results.collect(transport, "after"));
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_EQ(results.results[1].first, "after");
    EXPECT_EQ(results.results[1].second->status, 200);
    EXPECT_TRUE(results.onTransportThread);
}

// A program ending just after its first send: once waitForEnginesBeingMade has returned,
// joinEngineMaker returns only when the thread that made the engine has ended, whether that
// thread had not yet started, was making the engine, or had counted it made but not yet handed
// it over. The thread's own thread-local state marks its end.
TEST(HttpTransport, TheEngineMakerHasEndedOnceJoined) {
    struct EndMark {
        std::shared_ptr<std::atomic<bool>> ended;
        ~EndMark() {
            if (ended) *ended = true;
        }
    };
    for (int run = 0; run < 20; ++run) {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        HttpTransport transport(HttpLimits{}, [ended](const HttpEngineSettings& settings) {
            thread_local EndMark mark;
            mark.ended = ended;
            return ModuleLibrary::load<HttpEngineModule>()->makeEngine(settings);
        });
        transport.send({"https://127.0.0.1:1/", "GET", {}, {}}, [](HttpResult) {});
        HttpTransport::waitForEnginesBeingMade();
        transport.joinEngineMaker();
        ASSERT_TRUE(*ended) << "run " << run;
    }
}

TEST(HttpTransport, ExchangesRunAtOnceAndCompleteInTheirOwnOrder) {
    // The first reply is held until the second has arrived: only exchanges that run at
    // once, each completing when its own reply comes, get both.
    const auto release = TestSupport::home() / "release-headers";
    ASSERT_STANDIN(standin, {"--fault", "get-headers=hold:" + release.string()});
    HttpTransport transport;
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "held"));
    transport.send(api(standin, "get-usages"), results.collect(transport, "free"));
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.first(), "free");
    TestSupport::writeFile(release, "");
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_EQ(results.results[1].first, "held");
    EXPECT_EQ(results.results[1].second->status, 200);
}

TEST(HttpTransport, TransportFailuresAreErrorsWithWhatArrivedOfTheBody) {
    ASSERT_STANDIN(standin, {"--fault", "get-tiers=drop", "--fault", "get-headers=truncated"});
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
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().received.body, bodies.at(name));
    }
}

TEST(HttpTransport, AnExchangeThatReceivesNothingPastTheStallLimitFailsOnce) {
    // The held reply never comes while the test runs.
    const auto never = TestSupport::home() / "never";
    ASSERT_STANDIN(standin, {"--fault", "get-tiers=hold:" + never.string()});
    HttpTransport transport(HttpLimits{std::chrono::seconds(30), std::chrono::seconds(1)});
    Results results;
    transport.send(api(standin, "get-tiers"), results.collect(transport, "stalled"));
    ASSERT_TRUE(results.waitFor(1));
    // A later exchange completes after it, and the stalled one has not come again.
    transport.send(api(standin, "get-headers"), results.collect(transport, "answered"));
    ASSERT_TRUE(results.waitFor(2));
    std::lock_guard lock(results.mutex);
    ASSERT_EQ(results.results.size(), 2u);
    EXPECT_EQ(results.results[0].first, "stalled");
    ASSERT_FALSE(results.results[0].second);
    const std::string& stalled = results.results[0].second.error().description;
    EXPECT_NE(stalled.find("too slow"), std::string::npos) << stalled;
    EXPECT_TRUE(results.results[1].second);
}

TEST(HttpTransport, ABodyOverTheLimitOnceDecompressedIsAbandonedAsAnError) {
    ASSERT_STANDIN(standin, {"--fault", "get-tiers=gzipbomb"});
    HttpLimits limits;
    limits.maxBody = 1024 * 1024;
    HttpTransport transport(limits);
    Results results;
    transport.send(api(standin, "get-tiers"), results.collect(transport, "gzipbomb"));
    ASSERT_TRUE(results.waitFor(1));
    const HttpResult& result = results.results[0].second;
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description, "Reply larger than 1048576 bytes, abandoned");
    EXPECT_TRUE(result.error().received.body.empty());
}

struct AuthorityCase {
    const char* rule;
    // The extra authority file, made in the test's home; empty for the stand-in's own.
    std::function<std::string()> bundle;
    bool logged;  // that the file could not be read
};

class HttpTransportAuthorityTest : public testing::TestWithParam<AuthorityCase> {};

// Whatever is wrong with the extra authority file, verification stays on: the
// stand-in's self-signed certificate is then refused, never accepted.
TEST_P(HttpTransportAuthorityTest, CertificateIsVerifiedAgainstTheTrustedAuthorities) {
    ASSERT_STANDIN(standin);
    const std::string bundle = GetParam().bundle ? GetParam().bundle() : std::string();
    if (GetParam().bundle) setenv("VELMORA_CA_BUNDLE", bundle.c_str(), 1);
    Log::Capture log;
    HttpTransport transport;
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "get-headers"));
    ASSERT_TRUE(results.waitFor(1));
    const HttpResult& result = results.results[0].second;
    if (!GetParam().bundle) {
        ASSERT_TRUE(result) << result.error().description;
        EXPECT_EQ(result->status, 200);
        return;
    }
    ASSERT_FALSE(result);
    const std::string& refused = result.error().description;
    EXPECT_NE(refused.find("certificate"), std::string::npos) << refused;
    EXPECT_TRUE(result.error().received.body.empty());
    EXPECT_EQ(log.contains("HttpTransport: cannot read certificate authority file " + bundle),
              GetParam().logged);
}

const AuthorityCase authorityCases[] = {
    {"TheStandinsOwnIsTrusted", {}, false},
    {"NoExtraAuthorityTrustsOnlyTheSystems", [] { return std::string(); }, false},
    {"AMissingFileIsLoggedAndTrustsOnlyTheSystems",
     [] { return (TestSupport::home() / "missing.pem").string(); }, true},
    {"AFolderIsLoggedAndTrustsOnlyTheSystems", [] { return TestSupport::home().string(); }, true},
    {"AnEmptyFileIsLoggedAndTrustsOnlyTheSystems",
     [] {
         TestSupport::writeFile(TestSupport::home() / "empty.pem", "");
         return (TestSupport::home() / "empty.pem").string();
     },
     true},
    {"AFileWithoutCertificatesTrustsOnlyTheSystems",
     [] {
         TestSupport::writeFile(TestSupport::home() / "text.pem", "not a certificate\n");
         return (TestSupport::home() / "text.pem").string();
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(HttpTransport, HttpTransportAuthorityTest,
                         testing::ValuesIn(authorityCases), NamedCase());

TEST(HttpTransport, PostSendsItsBody) {
    ASSERT_STANDIN(standin);
    HttpTransport transport;
    Results results;
    HttpRequest post = api(standin, "save-pdf-data");
    post.method = "POST";
    post.headers.emplace_back("Content-Type", "application/json");
    post.body = R"({"pdf_name":"Ward 4"})";
    transport.send(post, results.collect(transport, "post"));
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.results[0].second->body, R"({"code":200,"status":true})");
    EXPECT_NE(TestSupport::readFile(standin.uploads()).find("Ward 4"), std::string::npos);
}

// A transport without its engine (the module cannot be loaded) fails every exchange once,
// as a transport error on its own thread, and says so in the log once.
TEST(HttpTransport, WithoutAnEngineEveryExchangeFailsOnceAsATransportError) {
    Log::Capture log;
    int loads = 0;
    HttpTransport transport(HttpLimits{}, [&](const HttpEngineSettings&) {
        ++loads;
        return std::unique_ptr<HttpEngine>();
    });
    Results results;
    transport.send({"https://127.0.0.1:1/a", "GET", {}, {}}, results.collect(transport, "first"));
    transport.send({"https://127.0.0.1:1/b", "GET", {}, {}}, results.collect(transport, "second"));
    ASSERT_TRUE(results.waitFor(2));
    // One sent once the engine is known to be missing fails the same way.
    transport.send({"https://127.0.0.1:1/c", "GET", {}, {}}, results.collect(transport, "third"));
    ASSERT_TRUE(results.waitFor(3));
    std::lock_guard lock(results.mutex);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(results.onTransportThread);
    ASSERT_EQ(results.results.size(), 3u);
    for (const auto& [name, result] : results.results) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(result);
        const std::string& failed = result.error().description;
        EXPECT_NE(failed.find("transport module"), std::string::npos) << failed;
    }
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("HttpTransport: No HTTP engine") !=
                                       std::string::npos;
                            }),
              1);
}

// What is sent while the engine is being made reaches it once made, with the front's
// limits and the extra authority file.
TEST(HttpTransport, ExchangesSentWhileTheEngineIsMadeReachIt) {
    ASSERT_STANDIN(standin);
    std::mutex mutex;
    std::condition_variable sent;
    bool allSent = false;
    HttpLimits limits;
    limits.maxBody = 12345;
    std::optional<HttpEngineSettings> given;
    HttpTransport transport(limits, [&](const HttpEngineSettings& settings) {
        std::unique_lock lock(mutex);
        sent.wait(lock, [&] { return allSent; });
        given = settings;
        return ModuleLibrary::load<HttpEngineModule>()->makeEngine(settings);
    });
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "get-headers"));
    transport.send(api(standin, "get-usages"), results.collect(transport, "get-usages"));
    {
        std::lock_guard lock(mutex);
        allSent = true;
    }
    sent.notify_all();
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_TRUE(results.onTransportThread);
    for (const auto& [name, result] : results.results) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(result) << result.error().description;
        EXPECT_EQ(result->status, 200);
    }
    std::lock_guard lock(mutex);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->limits.maxBody, 12345u);
    EXPECT_EQ(given->caBundle, StandinProcess::certificate().string());
}

// While the app holds the making of engines (until its first frame), an engine asked for
// is made only once it is released.
TEST(HttpTransport, TheEngineIsMadeOnlyOnceHeldLoadsAreReleased) {
    ASSERT_STANDIN(standin);
    std::atomic<bool> releasing = false;
    std::atomic<bool> madeBeforeRelease = false;
    HttpTransport::holdEngines();
    HttpTransport transport(HttpLimits{}, [&](const HttpEngineSettings& settings) {
        auto engine = ModuleLibrary::load<HttpEngineModule>()->makeEngine(settings);
        madeBeforeRelease = !releasing;
        return engine;
    });
    Results results;
    transport.send(api(standin, "get-headers"), results.collect(transport, "get-headers"));
    releasing = true;
    HttpTransport::releaseEngines();
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_FALSE(madeBeforeRelease);
    EXPECT_EQ(results.results[0].second->status, 200);
}
