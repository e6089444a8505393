/*
 * Tests LogoutViewModel against a UserDefaults store backed by a file that is deleted before each
 * test. LocalizationSystem, UserAuthorization and UserSelectedCountry are built over that same
 * store, so a test can set state through them and read back what the model changed.
 * showLoginScreen clears the session flag, language and country, but leaves the user record, the
 * lastUpdate stamp, the shared catalogue store and report files. refresh fills the profile labels
 * from the store, and some labels keep their text when their key is gone. A second UserDefaults
 * opened on the same file plays the next launch.
 */
#include "shell/AppDependencies.h"
#include "shell/LogoutViewModel.h"

#include <gtest/gtest.h>

#include "StandinProcess.h"
#include "TestSupport.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "catalogue/User.h"
#include "platform/Configuration.h"
#include "platform/FileLocations.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"

namespace {

// Reads a sample user record by address from the sample data folder. A missing or undecodable file
// fails the current test, naming the address, but still returns an empty LoginUser so the test can
// go on.
LoginUser userFrom(const std::string& address) {
    auto user = decodeLoginUser(
        TestSupport::readFile(StandinProcess::defaultData() / "users" / (address + ".json")));
    EXPECT_TRUE(user) << address;
    return user.value_or(LoginUser{});
}

class LogoutViewModelTest : public testing::Test {
protected:
    // Runs from a member initialiser, so the file is removed before defaults opens it; otherwise
    // values written by an earlier test would be read back.
    static std::filesystem::path freshFile() {
        const auto file = TestSupport::home() / "profile-defaults.json";
        std::filesystem::remove(file);
        return file;
    }

    // A signed-in user of France, whose texts are in French.
    void signInToFrance() {
        const CountryModel france{"France", true, true, "fr", "€"};
        authorization.saveUser(userFrom("anna.berger@velmora-demo.com"));
        authorization.setAuthrozied(true);
        country.setSelectedCountry(france.name);
        country.setCountryModel(france);
        localization.setLanguage("fr");
        // A stamp that sign-out must leave exactly as it is.
        defaults.setString("lastUpdate", "03.02.2026, 14:05 PM");
    }

    // Members initialise top-down: the file is removed first, then defaults opens it, and every
    // helper after it shares that one store.
    std::filesystem::path file = freshFile();
    UserDefaults defaults{file};
    LocalizationSystem localization{defaults};
    UserAuthorization authorization{defaults};
    UserSelectedCountry country{defaults};
    LogoutViewModel model{defaults, localization};
};

}  // namespace

TEST_F(LogoutViewModelTest, SignOutResetsTheSessionAndKeepsTheUserRecord) {
    signInToFrance();
    // The record's raw bytes, compared after sign-out to show it is left untouched.
    const auto record = defaults.data("LoginUserAuthorization");

    model.showLoginScreen();

    EXPECT_FALSE(authorization.isAuthrozied());
    EXPECT_EQ(localization.languageCode(), "en");
    // The current country is the empty record, not an absent one.
    EXPECT_EQ(country.countryModel(), CountryModel{});
    // The selected-country name is removed as a key, while the country model is stored as an empty
    // record.
    EXPECT_FALSE(defaults.contains("SelectedCountry"));
    EXPECT_EQ(defaults.data("LoginUserAuthorization"), record);
    EXPECT_EQ(defaults.string("lastUpdate"), "03.02.2026, 14:05 PM");

    // The next launch starts signed out, in English.
    UserDefaults relaunched(file);
    // Read through a new store on the same file, so these checks show that sign-out reached the
    // file and did not only change memory.
    EXPECT_EQ(relaunched.boolValue("isAuthrozied"), false);
    EXPECT_EQ(relaunched.stringArray("AppleLanguages").value().front(), "en");
    EXPECT_EQ(LocalizationSystem(relaunched).languageCode(), "en");
}

// Shows that refresh lowercases the stored address, capitals beyond A-Z included. With no country
// model it shows "-", and before any stamp it shows an empty last update. After that, labels keep
// their text when their keys disappear.
TEST_F(LogoutViewModelTest, ProfileShowsTheStoredUserAndKeepsWhatNothingReplaces) {
    auto anna = userFrom("anna.berger@velmora-demo.com");
    anna.data.email = "Anna.Berger@Velmora-Demo.COM";
    authorization.saveUser(anna);
    model.refresh();
    EXPECT_EQ(model.nameLabel, "Anna Berger");
    EXPECT_EQ(model.emailIdLabel, "anna.berger@velmora-demo.com");
    // "-" is what shows while no country model has been stored at all.
    EXPECT_EQ(model.selelctedCountryLabel, "-");
    EXPECT_EQ(model.versionLabel, Configuration::version());
    EXPECT_EQ(model.lastUpdateLabel, "");

    country.setCountryModel({"Germany", true, true, "de", "€"});
    defaults.setString("lastUpdate", "03.02.2026, 14:05 PM");
    model.refresh();
    EXPECT_EQ(model.selelctedCountryLabel, "Germany");
    // The stamp is shown behind the fixed prefix "Last updated on ".
    EXPECT_EQ(model.lastUpdateLabel, "Last updated on 03.02.2026, 14:05 PM");

    // Capitals beyond A-Z, too.
    anna.data.email = "Ÿvonne.Ébert@Velmora-Demo.COM";
    authorization.saveUser(anna);
    model.refresh();
    EXPECT_EQ(model.emailIdLabel, "ÿvonne.ébert@velmora-demo.com");

    // Without "lastUpdate" the label keeps what it showed.
    defaults.removeObject("lastUpdate");
    model.refresh();
    EXPECT_EQ(model.lastUpdateLabel, "Last updated on 03.02.2026, 14:05 PM");

    // Without a record: names emptied, version "-", country and last update kept.
    defaults.removeObject("LoginUserAuthorization");
    model.refresh();
    EXPECT_EQ(model.nameLabel, "");
    EXPECT_EQ(model.emailIdLabel, "");
    EXPECT_EQ(model.versionLabel, "-");
    EXPECT_EQ(model.selelctedCountryLabel, "Germany");
    EXPECT_EQ(model.lastUpdateLabel, "Last updated on 03.02.2026, 14:05 PM");
}

// After sign-out the country model is the empty record, so its empty name shows, not the "-" used
// when no model exists.
TEST_F(LogoutViewModelTest, AfterSignOutANewUserShowsWithTheEmptyCountryName) {
    signInToFrance();
    model.showLoginScreen();

    authorization.saveUser(userFrom("sam.jones@velmora-demo.com"));
    authorization.setAuthrozied(true);
    model.refresh();
    EXPECT_EQ(model.nameLabel, "Sam Jones");
    EXPECT_EQ(model.emailIdLabel, "sam.jones@velmora-demo.com");
    EXPECT_EQ(model.selelctedCountryLabel, "");
}

// Puts one price row and one report row into the shared store and writes a PDF file, then shows
// that sign-out leaves all three.
TEST_F(LogoutViewModelTest, SignOutLeavesTheCatalogueAndTheReportsInPlace) {
    signInToFrance();
    auto& db = AppDependencies::standardStore();
    PriceData price;
    price.id = 11;
    price.latestPrice = "1250";
    price.language = "fr";
    User report;
    report.pdfFileName = "Ward 4";
    report.email = "anna.berger@velmora-demo.com";
    db.update(
        [&](Context& context) {
            context.insert(price);
            context.insert(report);
        },
        [](bool) {});
    // A report file named from the row's pdfFileName, in the documents folder.
    const auto pdf = FileLocations::documents() / "Velmora" / "Ward 4_report.pdf";
    TestSupport::writeFile(pdf, "%PDF-1.4 report");

    model.showLoginScreen();

    std::vector<PriceData> prices;
    std::vector<User> reports;
    db.read([&](Context& context) {
        // fetch gives an optional; a failed fetch counts as an empty list and then fails the size
        // checks below.
        prices = CoreDataUtility::fetch<PriceData>(context).value_or(std::vector<PriceData>{});
        reports = CoreDataUtility::fetch<User>(context).value_or(std::vector<User>{});
    });
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].latestPrice, "1250");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].pdfFileName, "Ward 4");
    EXPECT_EQ(TestSupport::readFile(pdf), "%PDF-1.4 report");
}
