#include "session/UserSelectedCountry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "TestSupport.h"
#include "platform/Log.h"

namespace {

class UserSelectedCountryTest : public testing::Test {
protected:
    std::filesystem::path file = TestSupport::home() / "defaults.json";
    UserDefaults defaults{file};
    UserSelectedCountry store{defaults};
};

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

TEST_F(UserSelectedCountryTest, CountrySurvivesARestartWithItsJsonKeys) {
    const CountryModel austria{"Österreich \"AT\"", true, true, "au", "€"};
    store.setSelectedCountry(austria.name);
    store.setCountryModel(austria);

    UserDefaults reopened(file);
    EXPECT_EQ(UserSelectedCountry(reopened).countryModel(), austria);
    EXPECT_EQ(reopened.string("SelectedCountry"), austria.name);

    const auto stored = nlohmann::json::parse(*reopened.data("countryModel"));
    EXPECT_EQ(stored, (nlohmann::json{{"name", "Österreich \"AT\""},
                                      {"isSelected", true},
                                      {"isSelectable", true},
                                      {"countryCode", "au"},
                                      {"currency", "€"}}));
}

TEST_F(UserSelectedCountryTest, AbsentOrUndecodableCountryIsNone) {
    EXPECT_EQ(store.countryModel(), std::nullopt);

    struct Case {
        const char* rule;
        Bytes stored;
    };
    const Case cases[] = {
        {"empty bytes", {}},
        {"not JSON", bytesOf("{\"name\": ")},
        {"not an object", bytesOf(R"(["France", true, true, "fr", "€"])")},
        {"missing currency",
         bytesOf(R"({"name":"France","isSelected":true,"isSelectable":true,"countryCode":"fr"})")},
        {"flag as text",
         bytesOf(R"({"name":"France","isSelected":"true","isSelectable":true,"countryCode":"fr",)"
                 R"("currency":"€"})")},
        {"code as number",
         bytesOf(R"({"name":"France","isSelected":true,"isSelectable":true,"countryCode":33,)"
                 R"("currency":"€"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        defaults.setData("countryModel", c.stored);
        Log::Capture log;
        EXPECT_EQ(store.countryModel(), std::nullopt);
        EXPECT_TRUE(log.contains("CountryModel: stored country"));
    }
}

TEST_F(UserSelectedCountryTest, EmptyCountryOfSignOutIsACountryNotNone) {
    // Sign-out stores an empty record; readers then see empty texts, not "no country".
    store.setCountryModel(CountryModel{});
    EXPECT_EQ(store.countryModel(), CountryModel{});
}

TEST_F(UserSelectedCountryTest, ReadersOnOtherThreadsAlwaysSeeAWholeCountry) {
    const CountryModel france{"France", true, true, "fr", "€"};
    const CountryModel britain{"United Kingdom", true, true, "en", "£"};
    store.setCountryModel(france);

    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (writing) {
                const auto read = store.countryModel();
                if (read != france && read != britain) ++torn;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        store.setCountryModel(i % 2 ? france : britain);
    }
    writing = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
}
