#include "session/LoginUser.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NamedCase.h"
#include "StandinProcess.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "session/UserAuthorization.h"

using nlohmann::json;

namespace {

json annasReply() {
    return json::parse(TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                             "anna.berger@velmora-demo.com.json"));
}

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class UserAuthorizationTest : public testing::Test {
protected:
    // A file of its own per test, also when the tests share a process.
    static std::filesystem::path freshFile() {
        const auto file = TestSupport::home() / "authorization-defaults.json";
        std::filesystem::remove(file);
        return file;
    }

    std::filesystem::path file = freshFile();
    UserDefaults defaults{file};
    UserAuthorization authorization{defaults};
};

}  // namespace

TEST(LoginUser, DecodesTheServiceReplyAndEncodesItBackWithTheSameKeys) {
    const json reply = annasReply();
    const auto user = decodeLoginUser(reply.dump());
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->status);
    EXPECT_EQ(user->code, 200);
    EXPECT_EQ(user->data.name, "Anna Berger");
    ASSERT_EQ(user->data.country.size(), 4u);
    const UserCountry australia{4, 7, 61, {5, "au", "Australia", "A$"}};
    EXPECT_EQ(user->data.country[3], australia);

    // The reply's "message" is not part of the record; everything else comes back as sent.
    json expected = reply;
    expected.erase("message");
    const auto encoded = encodeLoginUser(*user);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(json::parse(textOf(*encoded)), expected);
}

namespace {

struct RequiredCase {
    const char* rule;
    json::json_pointer at;
    std::optional<json> replacement;  // none: the key is removed
    const char* error;                // part of the failure's description
};

class LoginUserRequiredTest : public testing::TestWithParam<RequiredCase> {};

std::vector<RequiredCase> requiredCases() {
    return {
        {"StatusMissing", json::json_pointer("/status"), std::nullopt, "status: "},
        {"StatusAsNumber", json::json_pointer("/status"), json(1), "status: "},
        {"CodeAsText", json::json_pointer("/code"), json("200"), "code: "},
        {"CodeAsFraction", json::json_pointer("/code"), json(200.5), "code: "},
        {"CodeBeyond64Bits", json::json_pointer("/code"), json(18446744073709551615u), "code: "},
        {"DataNull", json::json_pointer("/data"), json(nullptr), "data: "},
        {"LangMissing", json::json_pointer("/data/lang"), std::nullopt, "data.lang: "},
        {"EmailNull", json::json_pointer("/data/email"), json(nullptr), "email: "},
        {"CountryAsObject", json::json_pointer("/data/country"), json::object(), "country: "},
        {"CountryIdMissing", json::json_pointer("/data/country/2/id"), std::nullopt,
         "data.country[2].id: "},
        {"UserIdAsText", json::json_pointer("/data/country/0/user_id"), json("7"), "user_id: "},
        {"LanguagesAsArray", json::json_pointer("/data/country/1/languages"),
         json::array({json::object()}), "languages: "},
        {"CurrencyCodeMissing", json::json_pointer("/data/country/3/languages/currency_code"),
         std::nullopt, "data.country[3].languages.currency_code: "},
        {"LanguageCodeAsNumber", json::json_pointer("/data/country/0/languages/language_code"),
         json(33), "language_code: "},
        {"CountryEntryNotAnObject", json::json_pointer("/data/country/0"), json("France"),
         "Expected an object but found string"},
    };
}

}  // namespace

TEST_P(LoginUserRequiredTest, EveryKeyIsRequiredWithItsType) {
    const RequiredCase& c = GetParam();
    json reply = annasReply();
    if (c.replacement) {
        reply[c.at] = *c.replacement;
    } else {
        reply[c.at.parent_pointer()].erase(c.at.back());
    }
    const auto decoded = decodeLoginUser(reply.dump());
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.error().describe().find(c.error), std::string::npos)
        << decoded.error().describe();
}

INSTANTIATE_TEST_SUITE_P(LoginUser, LoginUserRequiredTest, testing::ValuesIn(requiredCases()),
                         NamedCase());

TEST(LoginUser, AReplyThatIsNoObjectDoesNotDecode) {
    for (const char* text : {"", "<html>Bad gateway</html>", "[]", "{\"status\": true"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(decodeLoginUser(text));
    }
}

TEST_F(UserAuthorizationTest, SavedUserSurvivesARestart) {
    const auto user = decodeLoginUser(annasReply().dump()).ok();
    ASSERT_TRUE(user);
    authorization.saveUser(*user);
    authorization.setAuthrozied(true);

    UserDefaults reopened(file);
    const UserAuthorization restarted(reopened);
    EXPECT_EQ(restarted.loggedInUser(), user);
    EXPECT_TRUE(restarted.isAuthrozied());
    EXPECT_EQ(json::parse(textOf(*reopened.data("LoginUserAuthorization")))["data"]["email"],
              "anna.berger@velmora-demo.com");
    EXPECT_EQ(reopened.boolValue("isAuthrozied"), true);
}

TEST_F(UserAuthorizationTest, AbsentOrUndecodableRecordIsNoUserAndAbsentFlagIsFalse) {
    EXPECT_FALSE(authorization.loggedInUser());
    EXPECT_FALSE(authorization.isAuthrozied());

    const std::string truncated = annasReply().dump().substr(0, 80);
    defaults.setData("LoginUserAuthorization", Bytes(truncated.begin(), truncated.end()));
    Log::Capture log;
    EXPECT_FALSE(authorization.loggedInUser());
    EXPECT_TRUE(log.contains("LoginUser: not a user record: not JSON"));
}

TEST_F(UserAuthorizationTest, RecordThatCannotBeEncodedRemovesTheStoredOne) {
    auto user = decodeLoginUser(annasReply().dump());
    ASSERT_TRUE(user);
    authorization.saveUser(*user);
    ASSERT_TRUE(defaults.contains("LoginUserAuthorization"));

    user->data.name = "Anna \xff\xfe";
    authorization.saveUser(*user);
    EXPECT_FALSE(defaults.contains("LoginUserAuthorization"));
    EXPECT_FALSE(authorization.loggedInUser());
}
