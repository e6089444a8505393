// The stand-in's own limits: it serves the tests and the demo, so one bad client must
// neither take it down nor learn its insides.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "NamedCase.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/Configuration.h"
#include "platform/HttpTransport.h"

namespace {

// One exchange with the stand-in, waited for; a transport error fails the test.
HttpResponse exchange(HttpRequest request) {
    // Each exchange builds its own transport and waits on this mutex, condition variable and
    // optional, which the reply callback fills from whatever thread it runs on.
    HttpTransport transport;
    std::mutex mutex;
    std::condition_variable done;
    std::optional<HttpResult> result;
    transport.send(std::move(request), [&](HttpResult r) {
        std::lock_guard lock(mutex);
        result = std::move(r);
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers a reply that lands before the wait starts and any spurious wakeup;
    // after 60 seconds without a result the test fails with "no answer" and gets an empty
    // response.
    done.wait_for(lock, std::chrono::seconds(60), [&] { return result.has_value(); });
    if (!result) {
        ADD_FAILURE() << "no answer";
        return {};
    }
    // On a transport error the test still gets the response carried in the error, so its status
    // and body can be checked.
    if (!*result) {
        ADD_FAILURE() << result->error().description;
        return result->error().received;
    }
    return std::move(*result).value();
}

// Every route sits under the same API prefix and carries basic authorization with the configured
// service credential.
HttpRequest api(const StandinProcess& standin, const std::string& route) {
    HttpRequest request;
    request.url = "https://" + standin.host() + "/vl/public/api/v1/" + route;
    request.headers = {{"authorization", "Basic " + Configuration::serviceCredential()}};
    return request;
}

// The JSON content type is added after the authorization header that api() sets.
HttpRequest upload(const StandinProcess& standin, std::string body) {
    HttpRequest request = api(standin, "save-pdf-data");
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::move(body);
    return request;
}

}  // namespace

// The cases give a body, the status expected for it, and a substring the answer body must contain;
// an empty message always matches, since find("") returns 0.
struct UploadCase {
    const char* rule;
    std::string body;
    long status;
    const char* message;
};

class StandinUploadTest : public testing::TestWithParam<UploadCase> {};

// A refused upload must leave no uploads file behind, and a get-tiers request made right after
// must still get 200.
TEST_P(StandinUploadTest, RefusedUploadsAreNotStoredAndTheServerStaysUp) {
    ASSERT_STANDIN(standin);
    const auto answer = exchange(upload(standin, GetParam().body));
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_NE(answer.body.find(GetParam().message), std::string::npos) << answer.body;
    EXPECT_FALSE(std::filesystem::exists(standin.uploads()));
    EXPECT_EQ(exchange(api(standin, "get-tiers")).status, 200);  // still serving
}

// One body is 100000 brackets deep, far past the 64 levels in its name; the other is a 2 MiB
// string, double the one-megabyte limit, and expects 413.
const UploadCase uploadCases[] = {
    {"NestedDeeperThanSixtyFourLevels",
     R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}", 400,
     "nested too deeply"},
    {"LargerThanOneMegabyte", R"({"a": ")" + std::string(2 * 1024 * 1024, 'x') + R"("})", 413, ""},
};
INSTANTIATE_TEST_SUITE_P(Standin, StandinUploadTest, testing::ValuesIn(uploadCases), NamedCase());

TEST(Standin, AnUploadThatCannotBeStoredIsAnsweredWithAnError) {
    // The uploads file is placed in a folder that does not exist, so storing fails and the answer
    // must be 500.
    ASSERT_STANDIN(standin, {"--uploads", (TestSupport::home() / "missing" / "u.jsonl").string()});
    const auto answer = exchange(upload(standin, R"({"pdf_name": "A"})"));
    EXPECT_EQ(answer.status, 500);
    EXPECT_NE(answer.body.find("could not be stored"), std::string::npos) << answer.body;
}

// The headers and body of one GET, the headers being what HttpTransport does not keep.
std::string headersAndBody(const std::string& url) {
    std::string text;
    CURL* easy = curl_easy_init();
    // The unary plus turns the captureless lambda into a plain function pointer for curl; the same
    // callback gathers headers and body into one string, headers first.
    const auto collect = +[](char* data, size_t size, size_t count, void* target) {
        static_cast<std::string*>(target)->append(data, size * count);
        return size * count;
    };
    curl_slist* headers = curl_slist_append(
        nullptr, ("authorization: Basic " + Configuration::serviceCredential()).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_CAINFO, StandinProcess::certificate().c_str());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &text);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &text);
    curl_easy_perform(easy);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return text;
}

// The name is 245 'a' plus "@x.com", which gives 251 characters.
TEST(Standin, AnAddressTooLongForAFileNameShowsNothingOfTheDataFolder) {
    ASSERT_STANDIN(standin);
    // 251 characters: a name the stand-in accepts, too long for the file system with
    // ".json" added.
    const std::string answer =
        headersAndBody("https://" + standin.host() +
                       "/vl/public/api/v1/check-user?email=" + std::string(245, 'a') + "@x.com");
    EXPECT_NE(answer.find("User not found"), std::string::npos) << answer;
    EXPECT_EQ(answer.find(StandinProcess::defaultData().string()), std::string::npos) << answer;
    EXPECT_EQ(answer.find("users/"), std::string::npos) << answer;
}

TEST(Standin, SigtermEndsItDuringADelay) {
    ASSERT_STANDIN(standin, {"--fault", "get-tiers=delay:600000"});
    HttpTransport transport;
    transport.send(api(standin, "get-tiers"), [](HttpResult) {});
    for (int i = 0; i < 6000 && standin.output().find("delayed get-tiers") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(standin.output().find("delayed get-tiers"), std::string::npos);
    EXPECT_TRUE(standin.terminate(std::chrono::seconds(60)));
}
