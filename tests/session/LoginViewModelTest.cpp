#include "session/LoginViewModel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "NamedCase.h"
#include "ObservedService.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "service/Response.h"
#include "service/ServiceProtocol.h"
#include "session/UserAuthorization.h"
#include "shell/AppDependencies.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const ValidationError invalidAddress = ValidationError::custom("Login.invalidEmailMessage");

class LoginViewModelTest : public testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().removeAll(); }

    // The stand-in's sample data plus users of our own, each a copy of Anna's reply
    // changed by `edit`.
    static fs::path dataWithUsers(
        const std::vector<std::pair<std::string, std::function<void(json&)>>>& users) {
        const fs::path folder = TestSupport::home() / "standin-data";
        fs::remove_all(folder);
        fs::copy(StandinProcess::defaultData(), folder, fs::copy_options::recursive);
        const json anna = json::parse(
            TestSupport::readFile(folder / "users" / "anna.berger@velmora-demo.com.json"));
        for (const auto& [address, edit] : users) {
            json reply = anna;
            reply["data"]["email"] = address;
            edit(reply);
            TestSupport::writeFile(folder / "users" / (address + ".json"), reply.dump());
        }
        return folder;
    }

    // Presses the sign-in button once and waits for what the screen would show.
    std::optional<LoginViewModel::Outcome> attempt(LoginViewModel& model,
                                                   const std::optional<std::string>& text) {
        std::optional<LoginViewModel::Outcome> outcome;
        int calls = 0;
        bool onMain = false;
        model.attempt(text, [&](LoginViewModel::Outcome shown) {
            ++calls;
            onMain = MainQueue::isMainThread();
            outcome = std::move(shown);
        });
        loop.runUntil([&] { return outcome.has_value(); });
        EXPECT_TRUE(service->settle(loop));  // a second outcome would show by now
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        return outcome;
    }

    RunLoop loop;
    const std::shared_ptr<ObservedService> service = std::make_shared<ObservedService>();
    std::shared_ptr<LoginViewModel> model = LoginViewModel::create(
        service, UserDefaults::standard(), AppDependencies::standardLocalization());
};

// A service that lets go of every completion without calling it.
class SilentService final : public ServiceProtocol {
public:
    void request(std::shared_ptr<RequestProtocol>, ServiceCompletion) override {}
    void sendJSON(std::shared_ptr<RequestProtocol>, const json&, ServiceCompletion) override {}
    void checkConnectivity(std::function<void(bool)>) override {}
};

// Reports an error and then a reply for the same call, as a transport error with a body
// would be reported.
class ErrorThenReplyService final : public ServiceProtocol {
public:
    void request(std::shared_ptr<RequestProtocol> request, ServiceCompletion completion) override {
        completion(nullptr, ServiceError{"connection reset"});
        completion(std::make_shared<Response>(ResponseType::success, request, reply), std::nullopt);
    }
    void sendJSON(std::shared_ptr<RequestProtocol>, const json&, ServiceCompletion) override {}
    void checkConnectivity(std::function<void(bool)> completion) override { completion(true); }

    std::string reply = TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                              "anna.berger@velmora-demo.com.json");
};

}  // namespace

TEST_F(LoginViewModelTest, AddressMustMatchAsAWholeWithoutTrimming) {
    const auto empty = ValidationError::empty("Email-Id");
    const auto malformed = ValidationError::invalidCharacterFound("'@' & '.'");
    struct Case {
        const char* rule;
        std::string text;
        std::optional<ValidationError> error;
    };
    const Case cases[] = {
        {"plain address", "anna.berger@velmora-demo.com", std::nullopt},
        {"two letters after the last dot", "a@b.co", std::nullopt},
        {"64 letters after the last dot", "a@b." + std::string(64, 'x'), std::nullopt},
        {"upper case", "Anna.Berger@Velmora-Demo.COM", std::nullopt},
        {"plus and percent before the at sign", "a+b%c_d-e@host.example.org", std::nullopt},
        {"a long pasted address", std::string(200000, 'a') + "@b.co", std::nullopt},
        {"empty", "", empty},
        {"one letter after the last dot", "a@b.c", malformed},
        {"65 letters after the last dot", "a@b." + std::string(65, 'x'), malformed},
        {"leading blank", " anna.berger@velmora-demo.com", malformed},
        {"trailing blank", "anna.berger@velmora-demo.com ", malformed},
        {"blank alone", " ", malformed},
        {"two at signs", "anna@berger@velmora-demo.com", malformed},
        {"no dot after the at sign", "anna@velmora", malformed},
        {"digit after the last dot", "anna@velmora.c0m", malformed},
        {"nothing before the at sign", "@velmora.com", malformed},
        {"nothing between the at sign and the dot", "anna@.com", malformed},
        {"letter outside ASCII", "anna@velmöra.com", malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto validation = LoginViewModel::validate(c.text);
        EXPECT_EQ(validation.valid, !c.error);
        EXPECT_EQ(validation.error, c.error);
        EXPECT_EQ(LoginViewModel::buttonState(c.text),
                  c.error ? ViewState::disable : ViewState::enable);
    }
    EXPECT_EQ(malformed.description(AppDependencies::standardLocalization()),
              "Your email id is invalid, Email id must contain the ''@' & '.''.");
}

namespace {

struct RefusedCase {
    const char* rule;
    std::optional<std::string> text;
    ValidationError error;
};

class LoginViewModelRefusedTest : public LoginViewModelTest,
                                  public testing::WithParamInterface<RefusedCase> {};

const RefusedCase refusedCases[] = {
    {"NoTextCountsAsEmpty", std::nullopt, ValidationError::empty("Email-Id")},
    {"Malformed", "anna.berger@velmora-demo.c",
     ValidationError::invalidCharacterFound("'@' & '.'")},
};

}  // namespace

TEST_P(LoginViewModelRefusedTest, InvalidAddressIsReportedWithoutAskingTheService) {
    ASSERT_STANDIN(standin);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    const auto outcome = attempt(*model, GetParam().text);
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), GetParam().error);
    EXPECT_EQ(standin.output().find("check-user"), std::string::npos);
    EXPECT_TRUE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

INSTANTIATE_TEST_SUITE_P(LoginViewModel, LoginViewModelRefusedTest, testing::ValuesIn(refusedCases),
                         NamedCase());

namespace {

struct ReplyCase {
    const char* rule;
    std::vector<std::string> faults;
    std::string typed;
    bool flagBefore;
    const char* acceptedName;  // null when rejected
    std::optional<ValidationError> error;
    bool flagAfter;
};

class LoginViewModelReplyTest : public LoginViewModelTest,
                                public testing::WithParamInterface<ReplyCase> {};

const ReplyCase replyCases[] = {
    {"Accepted", {}, "anna.berger@velmora-demo.com", false, "Anna Berger", {}, true},
    {"TypedInUpperCaseSentInLowerCase",
     {},
     "Anna.Berger@Velmora-Demo.COM",
     false,
     "Anna Berger",
     {},
     true},
    {"CountriesAreNotExamined", {}, "nocountry@velmora-demo.com", false, "Anna Berger", {}, true},
    {"Code201IsRejected", {}, "code201@velmora-demo.com", true, nullptr, invalidAddress, false},
    {"StatusFalseIsRejected",
     {},
     "inactive@velmora-demo.com",
     true,
     nullptr,
     invalidAddress,
     false},
    {"EmptyAddressInTheReplyIsRejected",
     {},
     "noaddress@velmora-demo.com",
     true,
     nullptr,
     invalidAddress,
     false},
    {"ReplyWithoutLangDoesNotDecode",
     {},
     "nolang@velmora-demo.com",
     true,
     nullptr,
     invalidAddress,
     true},
    {"UnknownUserARecordWithoutDataDoesNotDecode",
     {},
     "nobody@velmora-demo.com",
     true,
     nullptr,
     invalidAddress,
     true},
    {"Status500WithABodyDoesNotDecode",
     {"--fault", "check-user=status500"},
     "anna.berger@velmora-demo.com",
     true,
     nullptr,
     invalidAddress,
     true},
};

}  // namespace

TEST_P(LoginViewModelReplyTest, ReplyDecidesTheOutcomeAndTheSignedInFlag) {
    const fs::path data = dataWithUsers({
        {"code201@velmora-demo.com", [](json& r) { r["code"] = 201; }},
        {"inactive@velmora-demo.com", [](json& r) { r["status"] = false; }},
        {"noaddress@velmora-demo.com", [](json& r) { r["data"]["email"] = ""; }},
        {"nolang@velmora-demo.com", [](json& r) { r["data"].erase("lang"); }},
        {"nocountry@velmora-demo.com", [](json& r) { r["data"]["country"] = json::array(); }},
    });
    const ReplyCase& c = GetParam();
    ASSERT_STANDIN(standin, c.faults, data);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(c.flagBefore);

    const auto outcome = attempt(*model, c.typed);
    ASSERT_TRUE(outcome);
    if (c.acceptedName) {
        ASSERT_TRUE(*outcome) << outcome->error().description(
            AppDependencies::standardLocalization());
        EXPECT_EQ((*outcome)->data.name, c.acceptedName);
    } else {
        ASSERT_FALSE(*outcome);
        EXPECT_EQ(outcome->error(), c.error);
    }
    EXPECT_EQ(UserAuthorization(UserDefaults::standard()).isAuthrozied(), c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(LoginViewModel, LoginViewModelReplyTest, testing::ValuesIn(replyCases),
                         NamedCase());

TEST_F(LoginViewModelTest, TransportErrorShowsItsDescriptionOnTheMainThreadAndKeepsTheFlag) {
    ASSERT_STANDIN(standin, {"--fault", "check-user=drop"});
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);

    std::atomic<int> calls = 0;
    std::atomic<bool> onMain = false;
    std::optional<ValidationError> error;
    model->signIn("anna.berger@velmora-demo.com", [&](LoginViewModel::Outcome outcome) {
        onMain = MainQueue::isMainThread();
        ASSERT_FALSE(outcome);
        error = std::move(outcome).error();
        ++calls;
    });
    ASSERT_TRUE(loop.runUntil([&] { return calls > 0; }));
    EXPECT_TRUE(service->settle(loop));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ValidationError::Case::custom);
    EXPECT_FALSE(error->description(AppDependencies::standardLocalization()).empty());
    EXPECT_NE(error, invalidAddress);
    EXPECT_TRUE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

TEST_F(LoginViewModelTest, AcceptedReplyArrivesOnTheMainThread) {
    ASSERT_STANDIN(standin);
    std::optional<LoginUser> accepted;
    bool onMain = false;
    model->signIn("sam.jones@velmora-demo.com", [&](LoginViewModel::Outcome outcome) {
        onMain = MainQueue::isMainThread();
        accepted = outcome.ok();
    });
    ASSERT_TRUE(loop.runUntil([&] { return accepted.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(accepted->data.country.at(0).languages.name, "United Kingdom");
}

TEST_F(LoginViewModelTest, RejectionAfterTheViewModelIsGoneShowsTheEmptyText) {
    const fs::path data =
        dataWithUsers({{"code201@velmora-demo.com", [](json& r) { r["code"] = 201; }}});
    ASSERT_STANDIN(standin, {"--fault", "check-user=delay:300"}, data);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);

    std::optional<ValidationError> error;
    model->signIn("code201@velmora-demo.com", [&](LoginViewModel::Outcome outcome) {
        ASSERT_FALSE(outcome);
        error = std::move(outcome).error();
    });
    model.reset();
    ASSERT_TRUE(loop.runUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error, ValidationError::custom(std::nullopt));
    EXPECT_EQ(error->description(AppDependencies::standardLocalization()), "");
    // The flag belongs to the session, not to the screen.
    EXPECT_FALSE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

TEST_F(LoginViewModelTest, AttemptEndsWhenTheServiceGivesNeitherReplyNorError) {
    auto silent =
        LoginViewModel::create(std::make_shared<SilentService>(), UserDefaults::standard(),
                               AppDependencies::standardLocalization());
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    Log::Capture log;

    const auto outcome = attempt(*silent, "anna.berger@velmora-demo.com");
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), invalidAddress);
    EXPECT_TRUE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
    EXPECT_TRUE(log.contains("neither a reply nor an error"));
}

TEST_F(LoginViewModelTest, AHostThatMakesNoUrlEndsTheAttemptWithTheClientsError) {
    setenv("VELMORA_SERVICE_HOST", "bad host", 1);
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    Log::Capture log;

    const auto outcome = attempt(*model, "anna.berger@velmora-demo.com");
    unsetenv("VELMORA_SERVICE_HOST");
    ASSERT_TRUE(outcome && !*outcome);
    const std::string shown = outcome->error().description(AppDependencies::standardLocalization());
    EXPECT_NE(shown.find("no URL can be made"), std::string::npos) << shown;
    EXPECT_TRUE(log.contains(shown));
    EXPECT_TRUE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

TEST_F(LoginViewModelTest, CompletionRunsOnceWhenTheServiceReportsAnErrorAndThenAReply) {
    auto scripted =
        LoginViewModel::create(std::make_shared<ErrorThenReplyService>(), UserDefaults::standard(),
                               AppDependencies::standardLocalization());
    UserAuthorization(UserDefaults::standard()).setAuthrozied(false);
    int calls = 0;
    std::optional<ValidationError> error;
    scripted->signIn("anna.berger@velmora-demo.com", [&](LoginViewModel::Outcome outcome) {
        ++calls;
        if (!outcome) error = std::move(outcome).error();
    });
    // The scripted client answered twice before signIn returned: all that is left is queued.
    loop.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, ValidationError::custom("connection reset"));
    EXPECT_FALSE(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}
