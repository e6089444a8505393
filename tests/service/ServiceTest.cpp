#include "platform/HttpTransport.h"
#include "service/Service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "NamedCase.h"
#include "ObservedService.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/Configuration.h"
#include "platform/HttpEngine.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "service/Request.h"

namespace {

// One call's outcome, written by whichever thread the completion ran on.
struct Outcome {
    std::atomic<int> calls = 0;
    std::atomic<bool> onMain = false;
    std::shared_ptr<ResponseProtocol> response;
    std::optional<ServiceError> error;

    ServiceCompletion completion() {
        return [this](std::shared_ptr<ResponseProtocol> r, std::optional<ServiceError> e) {
            onMain = MainQueue::isMainThread();
            response = std::move(r);
            error = std::move(e);
            ++calls;
        };
    }
};

// Every call of one completion, in order, from whichever thread made it.
struct CallLog {
    struct Call {
        bool onMain;
        std::optional<std::string> body;  // none: no response
        std::optional<ServiceError> error;
    };
    std::mutex mutex;
    std::vector<Call> calls;

    ServiceCompletion completion() {
        return [this](std::shared_ptr<ResponseProtocol> r, std::optional<ServiceError> e) {
            std::lock_guard lock(mutex);
            calls.push_back({MainQueue::isMainThread(), r ? std::optional(r->data()) : std::nullopt,
                             std::move(e)});
        };
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

std::shared_ptr<Request> get(EndPointRouter route) {
    return std::make_shared<Request>(std::move(route), HTTPMethod::GET);
}

// The main queue, the log and the client of one test; start the stand-in first.
class ServiceTest : public testing::Test {
protected:
    // Sends a sign-in request and runs the main queue until the client holds its
    // completion no more: a second call would have come by then.
    void requestSignIn(const std::string& address, Outcome& outcome) {
        service.request(get(EndPointRouter::login(address)), outcome.completion());
        ASSERT_TRUE(service.settle(loop));
    }

    // A sign-in request and an upload, at once, each told to its own log.
    void sendSignInAndUpload(CallLog& request, CallLog& upload) {
        service.request(get(EndPointRouter::login("anna.berger@velmora-demo.com")),
                        request.completion());
        service.sendJSON(std::make_shared<Request>(
                             EndPointRouter::of(EndPointRouter::Case::syncPDF), HTTPMethod::POST),
                         nlohmann::json{{"pdf_name", "Ward 4"}}, upload.completion());
    }

    // The same under the setting `name` = `value`, both sent before it is taken back;
    // true once the client holds neither completion: a call after the first (what arrived
    // before an error) must not reach the logs once the test has let them go.
    bool sendSignInAndUploadWith(const char* name, const char* value, CallLog& request,
                                 CallLog& upload) {
        setenv(name, value, 1);
        sendSignInAndUpload(request, upload);
        unsetenv(name);
        return service.settle(loop) && request.count() > 0 && upload.count() > 0;
    }

    RunLoop loop;
    Log::Capture log;
    ObservedService service;
};

}  // namespace

struct ReplyCase {
    const char* rule;
    EndPointRouter::Case route;
    const char* bodyFragment;
};

class ServiceReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ServiceReplyTest, RepliesWithABodyArriveOnTheMainThreadWhateverTheirStatus) {
    ASSERT_STANDIN(standin, {"--fault", "get-usages=status500", "--fault", "get-tiers=empty",
                             "--fault", "get-item-descriptions=malformed"});
    RunLoop loop;
    ObservedService service;
    Outcome outcome;
    auto request = get(EndPointRouter::of(GetParam().route));
    service.request(request, outcome.completion());
    ASSERT_TRUE(service.settle(loop));  // a second call would have come by now
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMain);
    ASSERT_TRUE(outcome.response);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.response->type(), ResponseType::success);
    EXPECT_EQ(outcome.response->request(), request);
    EXPECT_NE(outcome.response->data().find(GetParam().bodyFragment), std::string::npos);
}

const ReplyCase replyCases[] = {
    {"Ok", EndPointRouter::Case::headers, "VELMORA Reusable"},
    {"Status500WithABody", EndPointRouter::Case::usages, "\"status\":false"},
    {"EmptyBody", EndPointRouter::Case::tiers, ""},
    {"MalformedBody", EndPointRouter::Case::itemDescription, "{\"status\": true"},
};
INSTANTIATE_TEST_SUITE_P(Service, ServiceReplyTest, testing::ValuesIn(replyCases), NamedCase());

namespace {

// An engine that answers every exchange at once with one body, on the thread that sends,
// and keeps the addresses it was sent.
class AnsweringEngine final : public HttpEngine {
public:
    static constexpr const char* answer = R"({"answered":"by the given client"})";

    explicit AnsweringEngine(std::shared_ptr<std::vector<std::string>> sent)
        : sent(std::move(sent)) {}

    void send(HttpRequest request, std::vector<std::string>, Completion completion) override {
        sent->push_back(request.url);
        completion(HttpResponse{200, answer});
    }
    bool isEngineThread() const override { return std::this_thread::get_id() == thread; }

private:
    const std::shared_ptr<std::vector<std::string>> sent;
    const std::thread::id thread = std::this_thread::get_id();
};

}  // namespace

TEST(Service, EveryCallGoesThroughTheClientItIsGiven) {
    RunLoop loop;
    // Written on the client's thread only, read once every call has completed.
    auto sent = std::make_shared<std::vector<std::string>>();
    HttpTransport transport(HttpLimits{}, [sent](const HttpEngineSettings&) {
        return std::make_unique<AnsweringEngine>(sent);
    });
    Service service(transport);

    const EndPointRouter route = EndPointRouter::of(EndPointRouter::Case::headers);
    Outcome requested;
    Outcome uploaded;
    std::atomic<int> probes = 0;
    std::atomic<bool> reached = false;
    service.request(get(route), requested.completion());
    service.sendJSON(std::make_shared<Request>(EndPointRouter::of(EndPointRouter::Case::syncPDF),
                                               HTTPMethod::POST),
                     {{"pdf_name", "Review"}}, uploaded.completion());
    service.checkConnectivity([&](bool answered) {
        reached = answered;
        ++probes;
    });
    ASSERT_TRUE(
        loop.runUntil([&] { return requested.calls > 0 && uploaded.calls > 0 && probes > 0; }));

    for (const Outcome* outcome : {&requested, &uploaded}) {
        EXPECT_FALSE(outcome->error);
        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->data(), AnsweringEngine::answer);
    }
    EXPECT_TRUE(reached);
    const std::vector<std::string> expected = {
        route.urlText(), EndPointRouter::of(EndPointRouter::Case::syncPDF).urlText(),
        Configuration::probeUrl()};
    EXPECT_EQ(*sent, expected);
}

TEST_F(ServiceTest, TransportErrorIsLoggedAndDeliveredOnceOffTheMainThread) {
    ASSERT_STANDIN(standin, {"--fault", "check-user=drop"});
    Outcome outcome;
    requestSignIn("anna.berger@velmora-demo.com", outcome);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.onMain);
    EXPECT_FALSE(outcome.response);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(log.contains(outcome.error->description));
}

TEST_F(ServiceTest, AReplyCutOffGivesTheErrorFirstThenWhatArrivedAsAReply) {
    ASSERT_STANDIN(standin,
                   {"--fault", "check-user=truncated", "--fault", "save-pdf-data=truncated"});
    CallLog request;
    CallLog upload;
    sendSignInAndUpload(request, upload);
    ASSERT_TRUE(service.settle(loop));

    const std::string user = TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                                   "anna.berger@velmora-demo.com.json");
    struct Case {
        const char* rule;
        CallLog& made;
        bool replyOnMain;
        std::string body;
    };
    const Case cases[] = {
        {"request: the reply on the main thread", request, true, user},
        {"sendJSON: both on the transport thread", upload, false, R"({"code":200,"status":true})"},
    };
    // Both calls ran at once on one stand-in; each row is checked whatever the other gives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.made.calls.size(), 2u);
        if (c.made.calls.size() != 2u) continue;
        const auto& error = c.made.calls[0];
        EXPECT_FALSE(error.onMain);
        EXPECT_FALSE(error.body);
        EXPECT_TRUE(error.error);
        if (error.error) {
            EXPECT_TRUE(log.contains(error.error->description));
        }
        const auto& reply = c.made.calls[1];
        EXPECT_EQ(reply.onMain, c.replyOnMain);
        EXPECT_FALSE(reply.error);
        EXPECT_EQ(reply.body, c.body);
    }
}

TEST_F(ServiceTest, AddressesReachTheServiceAsTyped) {
    // The service reads an unencoded "+" as a blank, and a blank or a non-ASCII letter
    // would leave no URL to send at all.
    ASSERT_STANDIN(standin);
    struct Case {
        const char* rule;
        std::string address;
    };
    const Case cases[] = {
        {"a plus sign", "a+b@x.com"},
        {"a blank and a letter outside ASCII", "zo\xC3\xAB lee@x.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Outcome outcome;
        service.request(get(EndPointRouter::login(c.address)), outcome.completion());
        ASSERT_TRUE(loop.runUntil([&] { return outcome.calls > 0; }, std::chrono::seconds(60)));
        ASSERT_TRUE(outcome.response);
        EXPECT_NE(outcome.response->data().find("\"email\": \"" + c.address + "\""),
                  std::string::npos)
            << outcome.response->data();
    }
}

TEST_F(ServiceTest, ARequestWithoutAUrlEndsWithAnErrorAndSendsNothing) {
    ASSERT_STANDIN(standin);
    // A host no URL can carry: there is nothing to send, and the caller must hear so.
    CallLog request;
    CallLog upload;
    ASSERT_TRUE(
        sendSignInAndUploadWith("VELMORA_SERVICE_HOST", "velmora service.test", request, upload));
    for (const auto& [rule, made] : {std::pair{"request", &request}, {"sendJSON", &upload}}) {
        SCOPED_TRACE(rule);
        std::lock_guard lock(made->mutex);
        ASSERT_EQ(made->calls.size(), 1u);
        EXPECT_FALSE(made->calls[0].body);
        ASSERT_TRUE(made->calls[0].error);
        EXPECT_TRUE(log.contains(made->calls[0].error->description));
        EXPECT_EQ(made->calls[0].error->description.find("anna.berger"), std::string::npos);
    }
    EXPECT_EQ(standin.output().find("check-user"), std::string::npos);
    EXPECT_EQ(standin.output().find("save-pdf-data"), std::string::npos);
}

TEST_F(ServiceTest, ACallThatOutlastsItsDeadlineEndsWithAnError) {
    // The reply comes in small pieces, each well within the stall limit, for 1.5 s.
    ASSERT_STANDIN(standin, {"--fault", "check-user=drip", "--fault", "save-pdf-data=drip"});
    CallLog request;
    CallLog upload;
    ASSERT_TRUE(sendSignInAndUploadWith("VELMORA_REQUEST_TIMEOUT_MS", "300", request, upload));
    for (CallLog* made : {&request, &upload}) {
        std::lock_guard lock(made->mutex);
        ASSERT_TRUE(made->calls[0].error) << "the whole reply arrived: no deadline";
        EXPECT_NE(made->calls[0].error->description.find("Timeout was reached"), std::string::npos)
            << made->calls[0].error->description;
    }
}

TEST_F(ServiceTest, RequestsCarryTheCredentialWhichNeverReachesTheLogNorDoesTheAddress) {
    ASSERT_STANDIN(standin);
    Outcome outcome;
    requestSignIn("anna.berger@velmora-demo.com", outcome);
    ASSERT_TRUE(outcome.response);
    // The stand-in answers 401 without the right header; this is the user's record.
    EXPECT_NE(outcome.response->data().find("Anna Berger"), std::string::npos);
    // The address is masked in the log.
    EXPECT_TRUE(log.contains("Request: https://" + standin.host() +
                             "/vl/public/api/v1/check-user?email=a***@velmora-demo.com"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("R3xvT2pkLmQ9bVZ1cXcyNWh0ZA"), std::string::npos) << line;
        EXPECT_EQ(line.find("anna.berger"), std::string::npos) << line;
    }
}

TEST_F(ServiceTest, SendJsonPostsTheRecordAndAnswersOnTheTransportThread) {
    ASSERT_STANDIN(standin);
    Outcome outcome;
    const nlohmann::json record = {{"pdf_name", "Ward 4"}, {"no_of_cases", 20}};
    service.sendJSON(std::make_shared<Request>(EndPointRouter::of(EndPointRouter::Case::syncPDF),
                                               HTTPMethod::POST),
                     record, outcome.completion());
    ASSERT_TRUE(loop.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.onMain);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(nlohmann::json::parse(outcome.response->data()),
              (nlohmann::json{{"status", true}, {"code", 200}}));
    EXPECT_EQ(nlohmann::json::parse(TestSupport::readFile(standin.uploads())), record);
    EXPECT_FALSE(log.contains("Request: "));
}

struct UnencodableCase {
    const char* rule;
    nlohmann::json record;
};

class ServiceUnencodableTest : public testing::TestWithParam<UnencodableCase> {};

TEST_P(ServiceUnencodableTest, RecordThatCannotBeEncodedIsNotSent) {
    ASSERT_STANDIN(standin);
    RunLoop loop;
    Service service{HttpTransport::shared()};
    Outcome outcome;
    service.sendJSON(std::make_shared<Request>(EndPointRouter::of(EndPointRouter::Case::syncPDF),
                                               HTTPMethod::POST),
                     GetParam().record, outcome.completion());
    ASSERT_TRUE(loop.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.onMain);
    EXPECT_FALSE(outcome.response);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(standin.output().find("save-pdf-data"), std::string::npos);
}

const UnencodableCase unencodableCases[] = {
    {"TextThatIsNotUtf8", {{"pdf_name", std::string("\xff\xfe broken")}}},
    {"InfiniteFigure", {{"average_service_cost", HUGE_VAL}}},
    {"NegativeInfiniteFigure", {{"average_cpp", -HUGE_VAL}}},
    {"FigureThatIsNotANumber", {{"average_cpp", std::nan("")}}},
    {"InfiniteFigureInANestedRecord", {{"parts", {{{"figure", HUGE_VAL}}}}}},
};
INSTANTIATE_TEST_SUITE_P(Service, ServiceUnencodableTest, testing::ValuesIn(unencodableCases),
                         NamedCase());

struct ProbeCase {
    const char* rule;
    std::vector<std::string> arguments;
    // The probe address on the running stand-in; its probe page when empty.
    std::function<std::string(const StandinProcess&)> address;
    bool reached;
};

namespace {

std::string probePage(const StandinProcess& standin, const std::string& path) {
    return standin.probeUrl() + path;
}
std::string servicePage(const StandinProcess& standin, const std::string& path) {
    return "https://" + standin.host() + "/" + path;
}

}  // namespace

class ServiceProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ServiceProbeTest, ReportsWhetherThePageAnsweredWithABody) {
    ASSERT_STANDIN(standin, GetParam().arguments);
    if (GetParam().address) setenv("VELMORA_PROBE_URL", GetParam().address(standin).c_str(), 1);
    RunLoop loop;
    Service service{HttpTransport::shared()};
    std::optional<bool> reached;
    bool onMain = false;
    service.checkConnectivity([&](bool result) {
        onMain = MainQueue::isMainThread();
        reached = result;
    });
    ASSERT_TRUE(loop.runUntil([&] { return reached.has_value(); }));
    EXPECT_EQ(*reached, GetParam().reached);
    EXPECT_TRUE(onMain);
}

const ProbeCase probeCases[] = {
    {"PageWithABody", {}, {}, true},
    {"PageWithAnErrorStatusAndABody", {"--fault", "probe=status500"}, {}, true},
    {"EmptyPage", {"--fault", "probe=empty"}, {}, false},
    {"DroppedConnection", {"--fault", "probe=drop"}, {}, false},
    {"PageCutOffAfterItsBody", {"--fault", "probe=truncated"}, {}, false},
    {"NothingListening", {}, [](const StandinProcess&) { return "http://127.0.0.1:1/"; }, false},
    {"ARedirectIsFollowed", {}, [](auto& s) { return probePage(s, "hops/1"); }, true},
    {"FiveRedirectsAreFollowed", {}, [](auto& s) { return probePage(s, "hops/5"); }, true},
    {"ASixthRedirectIsNot", {}, [](auto& s) { return probePage(s, "hops/6"); }, false},
    {"FromHttpToHttpsIsFollowed", {}, [](auto& s) { return probePage(s, "elsewhere"); }, true},
    {"FromHttpsToHttpIsNot", {}, [](auto& s) { return servicePage(s, "elsewhere"); }, false},
    {"FromHttpsToHttpsIsFollowed", {}, [](auto& s) { return servicePage(s, "hops/2"); }, true},
};
INSTANTIATE_TEST_SUITE_P(Service, ServiceProbeTest, testing::ValuesIn(probeCases), NamedCase());

TEST(ServiceProbe, AProbeLeftWithoutAnAnswerReportsFalseAtItsTimeOut) {
    const auto never = TestSupport::home() / "never";
    ASSERT_STANDIN(standin, {"--fault", "probe=hold:" + never.string()});
    setenv("VELMORA_PROBE_TIMEOUT_MS", "1000", 1);
    RunLoop loop;
    Service service{HttpTransport::shared()};
    int calls = 0;
    std::optional<bool> reached;
    service.checkConnectivity([&](bool result) {
        ++calls;
        reached = result;
    });
    ASSERT_TRUE(loop.runUntil([&] { return reached.has_value(); }, std::chrono::seconds(60)));
    unsetenv("VELMORA_PROBE_TIMEOUT_MS");
    EXPECT_FALSE(*reached);
    EXPECT_EQ(calls, 1);
}
