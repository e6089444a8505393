#include "session/SelectCountryViewModel.h"

#include <gtest/gtest.h>

#include "NamedCase.h"
#include "ObservedService.h"
#include "StandinProcess.h"
#include "TestSupport.h"
#include "catalogue/CoreDataUtility.h"
#include "catalogue/PriceData.h"
#include "catalogue/SharedDB.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "session/CatalogueDownload.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

using Names = std::vector<std::string>;

// Anna's sample record (France, Germany, Spain, Australia) and one right-to-left country.
LoginUser annaWithArabic() {
    auto user = decodeLoginUser(TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                                      "anna.berger@velmora-demo.com.json"));
    EXPECT_TRUE(user);
    user->data.country.push_back({9, 7, 971, {8, "ar", "United Arab Emirates", "AED"}});
    return *user;
}

// Every "didCountrySelect" posted while it lives; an empty object as nothing.
class CountryNotifications final {
public:
    CountryNotifications()
        : token(NotificationCenter::defaultCenter().addObserver(
              "didCountrySelect", [this](const Notification& notification) {
                  const auto* name = std::any_cast<std::string>(&notification.object);
                  posted.push_back(name ? std::optional(*name) : std::nullopt);
              })) {}
    ~CountryNotifications() { NotificationCenter::defaultCenter().removeObserver(token); }

    std::vector<std::optional<std::string>> posted;

private:
    NotificationCenter::Token token;
};

class SelectCountryTest : public testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().removeAll();
        UserAuthorization(UserDefaults::standard()).saveUser(annaWithArabic());
    }

    std::shared_ptr<SelectCountryViewModel> makeModel() {
        auto& defaults = UserDefaults::standard();
        return SelectCountryViewModel::create(
            store, service,
            std::make_shared<CatalogueDownload>(service, store, AppDependencies::standardStore(),
                                                defaults),
            defaults, NotificationCenter::defaultCenter(), AppDependencies::standardLocalization());
    }

    Names shownNames(const SelectCountryViewModel& model) {
        Names names;
        for (std::size_t row = 0; row < model.numberOfRows(); ++row) {
            names.push_back(model.item(row)->name);
        }
        return names;
    }

    std::size_t rowOf(const SelectCountryViewModel& model, const std::string& name) {
        for (std::size_t row = 0; row < model.numberOfRows(); ++row) {
            if (model.item(row)->name == name) return row;
        }
        ADD_FAILURE() << name << " is not listed";
        return model.numberOfRows();
    }

    std::vector<std::string> preferredLanguages() {
        return UserDefaults::standard().stringArray("AppleLanguages").value_or(Names{});
    }

    std::shared_ptr<UserSelectedCountry> store =
        std::make_shared<UserSelectedCountry>(UserDefaults::standard());
    const std::shared_ptr<ObservedService> service = std::make_shared<ObservedService>();
};

}  // namespace

TEST_F(SelectCountryTest, ListsTheStoredUsersCountriesInTheReplysOrder) {
    // A country kept from an earlier visit does not enable Done, and signing out keeps
    // the record that the list comes from.
    store->setCountryModel({"Spain", true, true, "es", "€"});
    UserAuthorization(UserDefaults::standard()).setAuthrozied(false);

    auto model = makeModel();
    const std::vector<CountryModel> expected = {
        {"France", false, true, "fr", "€"},
        {"Germany", false, true, "de", "€"},
        {"Spain", false, true, "es", "€"},
        {"Australia", false, true, "au", "A$"},
        {"United Arab Emirates", false, true, "ar", "AED"},
    };
    EXPECT_EQ(model->countries, expected);
    EXPECT_EQ(model->item(3), (SelectCountryCellViewModel{"Australia", false, true, "au"}));
    EXPECT_FALSE(model->item(5));
    EXPECT_FALSE(model->isDoneEnabled);
    EXPECT_FALSE(model->selectedCountry());
}

TEST_F(SelectCountryTest, WithoutAStoredRecordNothingCanBeChosen) {
    UserDefaults::standard().removeAll();
    auto model = makeModel();
    EXPECT_EQ(model->numberOfRows(), 0u);
    EXPECT_FALSE(model->choose(0));
    EXPECT_FALSE(model->isDoneEnabled);
    EXPECT_FALSE(store->countryModel());
}

TEST_F(SelectCountryTest, SearchListsExactMatchesOfNameOrCode) {
    auto model = makeModel();
    struct Case {
        const char* rule;
        std::string text;
        Names shown;
    };
    const Case cases[] = {
        {"whole name", "France", {"France"}},
        {"code", "de", {"Germany"}},
        {"the code of a country that speaks English", "au", {"Australia"}},
        {"part of a name lists nothing", "Fra", {}},
        {"case matters", "france", {}},
        {"blank around the name lists nothing", "France ", {}},
        {"cleared field lists everything",
         "",
         {"France", "Germany", "Spain", "Australia", "United Arab Emirates"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        model->searchedText = c.text;
        EXPECT_EQ(shownNames(*model), c.shown);
    }
}

namespace {

struct ChoiceCase {
    const char* rule;
    std::string name;
    std::string language;
    bool rightToLeft;
    CountryModel kept;
    const char* texts;  // the code of the string table in use afterwards
};

class SelectCountryChoiceTest : public SelectCountryTest,
                                public testing::WithParamInterface<ChoiceCase> {};

const ChoiceCase choiceCases[] = {
    {"ACountryWithTextsOfItsOwn", "Germany", "de", false, {"Germany", true, true, "de", "€"}, "de"},
    // "au" and "ar" have no table of their own.
    {"AuReadsEnglishButKeepsItsCode",
     "Australia",
     "en",
     false,
     {"Australia", true, true, "au", "A$"},
     "en"},
    {"ArLaysTheViewsOutRightToLeft",
     "United Arab Emirates",
     "ar",
     true,
     {"United Arab Emirates", true, true, "ar", "AED"},
     "en"},
};

}  // namespace

TEST_P(SelectCountryChoiceTest, ChoosingARowKeepsTheCountryAndSwitchesTheTexts) {
    const ChoiceCase& c = GetParam();
    auto model = makeModel();
    model->searchedText = c.name;  // the row is found through the search, too
    const auto choice = model->choose(0);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->language, c.language);
    EXPECT_EQ(choice->rightToLeft, c.rightToLeft);
    EXPECT_TRUE(choice->isDoneEnabled);
    EXPECT_TRUE(model->isDoneEnabled);
    EXPECT_EQ(preferredLanguages().front(), c.language);
    EXPECT_EQ(store->countryModel(), c.kept);
    EXPECT_EQ(UserDefaults::standard().string("SelectedCountry"), c.name);
    EXPECT_EQ(model->selectedCountry(), c.kept);
    EXPECT_EQ(AppDependencies::standardLocalization().languageCode(), c.texts);
}

INSTANTIATE_TEST_SUITE_P(SelectCountry, SelectCountryChoiceTest, testing::ValuesIn(choiceCases),
                         NamedCase());

TEST_F(SelectCountryTest, OnlyTheLastChosenRowIsSelectedAndASecondTapUnselectsIt) {
    auto model = makeModel();
    const auto france = rowOf(*model, "France");
    const auto spain = rowOf(*model, "Spain");

    model->choose(france);
    model->choose(spain);
    EXPECT_EQ(model->selectedCountry()->name, "Spain");
    EXPECT_FALSE(model->item(france)->isSelected);
    EXPECT_EQ(store->countryModel()->name, "Spain");

    model->choose(spain);
    EXPECT_FALSE(model->selectedCountry());
    EXPECT_FALSE(model->item(spain)->isSelected);
    // The kept country stays, so Done stays enabled and the row keeps its tick.
    EXPECT_EQ(store->countryModel()->name, "Spain");
    EXPECT_TRUE(model->isDoneEnabled);
    EXPECT_EQ(model->markImage(spain), "tick");
    EXPECT_EQ(model->markImage(france), "oval");
}

TEST_F(SelectCountryTest, ChoosingFrenchTwiceStacksItTwiceInThePreferredLanguages) {
    auto model = makeModel();
    const auto france = rowOf(*model, "France");
    model->choose(france);
    model->choose(france);
    const auto languages = preferredLanguages();
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(Names(languages.begin(), languages.begin() + 2), (Names{"fr", "fr"}));
    EXPECT_EQ(AppDependencies::standardLocalization().languageCode(), "fr");
}

TEST_F(SelectCountryTest, MarkNeedsTheSameNameAndCodeAsTheKeptCountryOrASelection) {
    store->setCountryModel({"France", true, true, "xx", "€"});
    auto model = makeModel();
    const auto france = rowOf(*model, "France");
    EXPECT_EQ(model->markImage(france), "oval");

    store->setCountryModel({"France", true, true, "fr", "€"});
    EXPECT_EQ(model->markImage(france), "tick");

    // Selected but kept with another code: the selection alone gives the tick.
    model->select("France");
    store->setCountryModel({"France", true, true, "xx", "€"});
    EXPECT_EQ(model->markImage(france), "tick");
    model->deselectAll();
    EXPECT_EQ(model->markImage(france), "oval");
}

TEST_F(SelectCountryTest, RowThatIsNotSelectableIgnoresTaps) {
    auto model = makeModel();
    const auto germany = rowOf(*model, "Germany");
    model->countries[germany].isSelectable = false;
    const auto languagesBefore = preferredLanguages();

    EXPECT_FALSE(model->choose(germany));
    EXPECT_FALSE(store->countryModel());
    EXPECT_EQ(preferredLanguages(), languagesBefore);
    EXPECT_FALSE(model->isDoneEnabled);

    store->setCountryModel({"Germany", true, true, "de", "€"});
    EXPECT_EQ(model->markImage(germany), "oval");
}

namespace {

// Done probes and downloads from the stand-in and reports through the main queue.
class SelectCountryDoneTest : public SelectCountryTest {
protected:
    // Starts the stand-in and a screen on which the row `name` was tapped `taps` times.
    std::shared_ptr<SelectCountryViewModel> screenWith(const std::string& name,
                                                       std::vector<std::string> faults = {},
                                                       int taps = 1) {
        standin = std::make_unique<StandinProcess>(std::move(faults));
        EXPECT_TRUE(standin->running()) << standin->startFailure();
        auto model = makeModel();
        for (int tap = 0; tap < taps; ++tap) {
            model->choose(rowOf(*model, name));
        }
        return model;
    }

    std::unique_ptr<StandinProcess> standin;
    RunLoop loop;
    CountryNotifications notifications;
};

}  // namespace

TEST_F(SelectCountryDoneTest, OfflineDoneShowsTheMessageAndDownloadsNothing) {
    auto model = screenWith("France", {"--fault", "probe=empty"});
    bool offline = false;
    bool downloading = false;
    model->done({[&] { offline = true; }, [&] { downloading = true; }, [] {}, {}});
    ASSERT_TRUE(loop.runUntil([&] { return offline; }));
    EXPECT_TRUE(service->settle(loop));
    EXPECT_FALSE(downloading);
    EXPECT_TRUE(notifications.posted.empty());
    EXPECT_EQ(standin->output().find("GET /vl/"), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard().contains("lastUpdate"));
    EXPECT_EQ(store->countryModel()->name, "France");
}

TEST_F(SelectCountryDoneTest, DoneDownloadsTheKeptCountrysCatalogueThenPostsTheSelectedName) {
    auto model = screenWith("Germany");
    std::vector<std::string> steps;
    model->done({[&] { steps.push_back("offline"); },
                 [&] { steps.push_back("downloading"); },
                 [&] {
                     steps.push_back("finished");
                     // The screen's event comes before the notification.
                     EXPECT_TRUE(notifications.posted.empty());
                 },
                 {}});
    ASSERT_TRUE(loop.runUntil([&] { return !notifications.posted.empty(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"downloading", "finished"}));
    EXPECT_EQ(notifications.posted, (std::vector<std::optional<std::string>>{"Germany"}));
    EXPECT_NE(standin->output().find("GET /vl/public/api/v1/get-price-data"), std::string::npos);

    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
    std::vector<PriceData> prices;
    AppDependencies::standardStore().read([&](Context& context) {
        prices = CoreDataUtility::fetch<PriceData>(context).value_or(std::vector<PriceData>{});
    });
    ASSERT_FALSE(prices.empty());
    for (const auto& price : prices) {
        EXPECT_EQ(price.language, "de");
    }
}

TEST_F(SelectCountryDoneTest, DoneWithNoRowSelectedPostsNoObject) {
    // The second tap unselects France, which stays the kept country.
    auto model = screenWith("France", {}, 2);
    bool finished = false;
    model->done({{}, {}, [&] { finished = true; }, {}});
    ASSERT_TRUE(loop.runUntil([&] { return !notifications.posted.empty(); }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(notifications.posted, (std::vector<std::optional<std::string>>{std::nullopt}));
}

TEST_F(SelectCountryDoneTest, DoneDoesNothingOnceTheScreenIsGone) {
    auto model = screenWith("France");
    bool called = false;
    model->done({[&] { called = true; }, [&] { called = true; }, [&] { called = true; },
                 [&](const std::vector<EndPointRouter::Case>&) { called = true; }});
    model.reset();
    EXPECT_TRUE(service->settle(loop));
    EXPECT_FALSE(called);
    EXPECT_TRUE(notifications.posted.empty());
}
