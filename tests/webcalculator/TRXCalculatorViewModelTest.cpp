#include "webcalculator/TRXCalculatorViewModel.h"

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "platform/Configuration.h"
#include "platform/HttpTransport.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"

namespace {

struct PageCase {
    const char* rule;
    std::optional<std::string> storedAddress;
    std::optional<std::string> countryCode;
    std::string query;  // what follows "/vl/trx-login?"
    bool loads;
};

void PrintTo(const PageCase& row, std::ostream* out) {
    *out << row.rule;
}

class TRXCalculatorPage : public testing::TestWithParam<PageCase> {
protected:
    static std::filesystem::path freshFile() {
        const auto file = TestSupport::home() / "trx-defaults.json";
        std::filesystem::remove(file);
        return file;
    }

    UserDefaults defaults{freshFile()};
};

TEST_P(TRXCalculatorPage, IsSignedInByTheStoredAddressAndSetToTheCountry) {
    const auto& row = GetParam();
    if (row.storedAddress) {
        auto user = decodeLoginUser(TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                                          "anna.berger@velmora-demo.com.json"));
        ASSERT_TRUE(user);
        user->data.email = *row.storedAddress;
        UserAuthorization(defaults).saveUser(*user);
    }
    if (row.countryCode) {
        UserSelectedCountry(defaults).setCountryModel({"Any", true, true, *row.countryCode, "€"});
    }

    const TRXCalculatorViewModel model(defaults, HttpTransport::shared());

    const std::string expected =
        "https://" + Configuration::serviceHost() + "/vl/trx-login?" + row.query;
    EXPECT_EQ(model.urlString, expected);
    EXPECT_EQ(model.pageURL(), row.loads ? std::optional(expected) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    TRXCalculatorViewModel, TRXCalculatorPage,
    testing::Values(
        PageCase{"StoredUserAndCountry", "anna.berger@velmora-demo.com", "fr",
                 "email=anna.berger@velmora-demo.com&country_id=fr", true},
        PageCase{"TheCountrysCodeNotTheLanguage", "anna.berger@velmora-demo.com", "au",
                 "email=anna.berger@velmora-demo.com&country_id=au", true},
        PageCase{"NoStoredUserGivesAnEmptyAddress", std::nullopt, "de", "email=&country_id=de",
                 true},
        PageCase{"NoCountryGivesEn", "anna.berger@velmora-demo.com", std::nullopt,
                 "email=anna.berger@velmora-demo.com&country_id=en", true},
        PageCase{"NeitherUserNorCountry", std::nullopt, std::nullopt, "email=&country_id=en", true},
        PageCase{"APlusInTheAddressIsEncodedToReadBackAsStored", "Anna+Test@Velmora-Demo.com", "fr",
                 "email=Anna%2BTest@Velmora-Demo.com&country_id=fr", true},
        PageCase{"ABlankAndALetterOutsideAsciiAreEncoded", "zo\xC3\xAB berger@velmora-demo.com",
                 "fr", "email=zo%C3%AB%20berger@velmora-demo.com&country_id=fr", true}),
    [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
