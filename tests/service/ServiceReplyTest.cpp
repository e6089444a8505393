#include "service/ServiceReply.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NamedCase.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "service/Response.h"

// One call of the client's completion, as the client may make it.
struct ClientCall {
    enum class Kind { reply, error, neither };
    Kind kind;
    std::string text;  // the reply's body or the error's description
};

struct ReplyHabitCase {
    const char* rule;
    std::vector<ClientCall> calls;
    // Handed on while the client still holds the completion.
    bool beforeLetGo;
    bool value;
    std::string text;  // the body, or the error's description
    ServiceError::Kind kind = ServiceError::Kind::transport;
    std::optional<std::string> received = std::nullopt;
};

class ServiceReplyHabitTest : public testing::TestWithParam<ReplyHabitCase> {
protected:
    RunLoop loop;
};

namespace {

using Kind = ClientCall::Kind;
const ClientCall replyA{Kind::reply, "{\"a\":1}"};
const ClientCall replyB{Kind::reply, "{\"b\":2}"};
const ClientCall reset{Kind::error, "Connection reset"};
const ClientCall timeout{Kind::error, "Timeout was reached"};
const ClientCall neither{Kind::neither, ""};

const ReplyHabitCase habitCases[] = {
    {"AReplyIsHandedOnAtOnce", {replyA}, true, true, replyA.text},
    {"AnErrorWaitsUntilTheClientLetsGo", {reset}, false, false, reset.text},
    {"AnErrorThenAReplyIsTheErrorCarryingWhatArrived",
     {reset, replyA},
     false,
     false,
     reset.text,
     ServiceError::Kind::transport,
     replyA.text},
    {"CalledWithNeitherIsNoAnswer",
     {neither},
     false,
     false,
     ServiceReply::noAnswer,
     ServiceError::Kind::noAnswer},
    {"NeverCalledIsNoAnswer",
     {},
     false,
     false,
     ServiceReply::noAnswer,
     ServiceError::Kind::noAnswer},
    {"ASecondReplyIsIgnored", {replyA, replyB}, true, true, replyA.text},
    {"AnErrorAfterAReplyIsIgnored", {replyA, reset}, true, true, replyA.text},
    {"ASecondErrorIsIgnored", {reset, timeout}, false, false, reset.text},
    {"NeitherThenAReplyIsTheReply", {neither, replyA}, true, true, replyA.text},
};

}  // namespace

TEST_P(ServiceReplyHabitTest, EveryHabitOfTheClientEndsInOneOutcomeOnTheMainThread) {
    const ReplyHabitCase& c = GetParam();
    std::vector<ServiceReply::Outcome> outcomes;
    bool allOnMain = true;
    ServiceCompletion completion = ServiceReply::once([&](ServiceReply::Outcome outcome) {
        allOnMain = allOnMain && MainQueue::isMainThread();
        outcomes.push_back(std::move(outcome));
    });
    // From a thread of its own, as the HTTP client calls back.
    std::thread client([&] {
        for (const ClientCall& call : c.calls) {
            switch (call.kind) {
                case Kind::reply:
                    completion(
                        std::make_shared<Response>(ResponseType::success, nullptr, call.text),
                        std::nullopt);
                    break;
                case Kind::error:
                    completion(nullptr, ServiceError{call.text});
                    break;
                case Kind::neither:
                    completion(nullptr, std::nullopt);
                    break;
            }
        }
    });
    client.join();
    loop.drain();
    EXPECT_EQ(outcomes.size(), c.beforeLetGo ? 1u : 0u);

    completion = nullptr;
    loop.drain();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(allOnMain);
    const ServiceReply::Outcome& outcome = outcomes.front();
    ASSERT_EQ(bool(outcome), c.value);
    if (c.value) {
        EXPECT_EQ((*outcome)->data(), c.text);
        return;
    }
    EXPECT_EQ(outcome.error().description, c.text);
    EXPECT_EQ(outcome.error().kind, c.kind);
    ASSERT_EQ(outcome.error().received != nullptr, c.received.has_value());
    if (c.received) {
        EXPECT_EQ(outcome.error().received->data(), *c.received);
    }
}

INSTANTIATE_TEST_SUITE_P(ServiceReply, ServiceReplyHabitTest, testing::ValuesIn(habitCases),
                         NamedCase());

// The outcome is posted, never handed over inside the call that decided it, so a caller
// may start a call from its own completion without finding itself inside it.
TEST(ServiceReply, TheOutcomeWaitsForTheMainQueue) {
    RunLoop loop;
    int outcomes = 0;
    ServiceReply::once([&](ServiceReply::Outcome) { ++outcomes; })(
        std::make_shared<Response>(ResponseType::success, nullptr, ""), std::nullopt);
    EXPECT_EQ(outcomes, 0);
    loop.drain();
    EXPECT_EQ(outcomes, 1);
}
