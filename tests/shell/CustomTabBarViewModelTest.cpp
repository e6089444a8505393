#include "shell/CustomTabBarViewModel.h"

#include <gtest/gtest.h>

#include <optional>

#include "ObservedService.h"
#include "StandinStart.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

namespace {

class CustomTabBarTest : public testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().removeAll();
        UserSelectedCountry(UserDefaults::standard())
            .setCountryModel({"Spain", true, true, "es", "€"});
    }

    // Loads the tab bar once; says whether the refresh reported exactly once. The usage
    // report runs independently of the refresh: when one is `awaited` (a line of the
    // stand-in's output), the load waits for it too.
    bool load(StandinProcess& standin, const std::optional<std::string>& awaited) {
        int refreshed = 0;
        model.viewDidLoad([&] { ++refreshed; });
        EXPECT_TRUE(loop.runUntil([&] { return refreshed > 0; }));
        if (awaited) {
            EXPECT_TRUE(loop.runUntil(
                [&] { return standin.output().find(*awaited) != std::string::npos; }));
        }
        EXPECT_TRUE(service->settle(loop));  // a second report or refresh would show by now
        return refreshed == 1;
    }

    // Anna's sample record under another address; false when the sample cannot be read.
    [[nodiscard]] bool storeUserWithAddress(const std::string& address) {
        auto user = decodeLoginUser(TestSupport::readFile(StandinProcess::defaultData() / "users" /
                                                          "anna.berger@velmora-demo.com.json"));
        if (!user) return false;
        user->data.email = address;
        UserAuthorization(UserDefaults::standard()).saveUser(*user);
        return true;
    }

    RunLoop loop;
    const std::shared_ptr<ObservedService> service = std::make_shared<ObservedService>();
    const AppDependencies dependencies = [this] {
        auto standard = AppDependencies::standard();
        standard.service = service;
        return standard;
    }();
    CustomTabBarViewModel model{dependencies.service, dependencies.catalogueDownload(),
                                dependencies.defaults};
};

}  // namespace

TEST_F(CustomTabBarTest, OfflineTheRefreshEndsAtOnceAndNothingIsSent) {
    ASSERT_STANDIN(standin, {"--fault", "probe=empty"});
    ASSERT_TRUE(storeUserWithAddress("anna.berger@velmora-demo.com"));
    EXPECT_TRUE(load(standin, std::nullopt));
    EXPECT_EQ(standin.output().find("GET /vl/"), std::string::npos);
    EXPECT_FALSE(UserDefaults::standard().contains("lastUpdate"));
}

TEST_F(CustomTabBarTest, WithoutAStoredUserTheCatalogueIsRefreshedButNoUsageIsReported) {
    ASSERT_STANDIN(standin);
    EXPECT_TRUE(load(standin, std::nullopt));
    EXPECT_NE(standin.output().find("GET /vl/public/api/v1/get-price-data"), std::string::npos);
    EXPECT_EQ(standin.output().find("catch_user_app"), std::string::npos);
    // The refresh reports once the prices are written and "lastUpdate" stamped.
    EXPECT_TRUE(UserDefaults::standard().contains("lastUpdate"));
}

TEST_F(CustomTabBarTest, UsageIsReportedOnceWithTheAddressAsStored) {
    ASSERT_STANDIN(standin);
    ASSERT_TRUE(storeUserWithAddress("Anna.Berger@Velmora-Demo.com"));
    Log::Capture log;
    EXPECT_TRUE(load(standin, "count catch_user_app 1"));
    EXPECT_NE(standin.output().find("count catch_user_app 1"), std::string::npos);
    EXPECT_EQ(standin.output().find("count catch_user_app 2"), std::string::npos);
    // The log masks the address, but shows its letter case as sent.
    EXPECT_TRUE(log.contains("/vl/public/api/v1/catch_user_app?email=A***@Velmora-Demo.com"));
}
