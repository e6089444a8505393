#include "calculation/LifeCycleSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "calculation/LifeCycleDefaults.h"
#include "platform/Log.h"

using nlohmann::json;

// What the person entered survives the user defaults and a report's embedded inputs.
TEST(LifeCycleSettings, ReadsBackWhatWasWritten) {
    for (const LifeCycleSettings& entered :
         {LifeCycleSettings{10, 66000, 6053.5, 3.5}, LifeCycleSettings{3, 0, 0, 0},
          // No fee entered is kept as such, not as a fee of 0.
          LifeCycleSettings{3, std::nullopt, 1200, 0}}) {
        const auto decoded = decodeLifeCycleSettings(json::parse(json(entered).dump()));
        ASSERT_TRUE(decoded) << decoded.error().describe();
        EXPECT_EQ(*decoded, entered);
    }
    EXPECT_TRUE(json(LifeCycleSettings{}).at("contractFee").is_null());
}

TEST(LifeCycleSettings, IncompleteOrUnreadableSettingsDoNotDecode) {
    const struct {
        const char* rule;
        json source;
        const char* path;
    } cases[] = {
        {"a missing fee is named",
         json{{"serviceLifeYears", 3}, {"equipmentCost", 0}, {"discountRatePercent", 0}},
         "contractFee"},
        {"a service life in part years is no whole number",
         json{{"serviceLifeYears", 2.5},
              {"contractFee", 0},
              {"equipmentCost", 0},
              {"discountRatePercent", 0}},
         "serviceLifeYears"},
        {"a rate that is no number was written as null",
         json::parse(
             json(LifeCycleSettings{3, 0, 0, std::numeric_limits<double>::quiet_NaN()}).dump()),
         "discountRatePercent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto decoded = decodeLifeCycleSettings(c.source);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().path, c.path);
    }
}

// Off until turned on; each scenario's settings under its own key, one discount rate for
// both; a stored value that cannot be read counts as none and is logged.
TEST(LifeCycleDefaults, KeepsWhatThePersonEnteredUnderKeysOfTheirOwn) {
    UserDefaults defaults(TestSupport::home() / "life-cycle.json");
    LifeCycleDefaults stored(defaults);
    EXPECT_FALSE(stored.enabled());
    EXPECT_FALSE(stored.settings(CalculationTab::current));
    stored.setEnabled(true);
    EXPECT_TRUE(LifeCycleDefaults(defaults).enabled());

    stored.setSettings(CalculationTab::current, {10, 66000, 6053, 0});
    stored.setSettings(CalculationTab::future, {5, 0, 0, 3.5});
    EXPECT_EQ(stored.settings(CalculationTab::current),
              std::optional(LifeCycleSettings{10, 66000, 6053, 3.5}));
    EXPECT_EQ(stored.settings(CalculationTab::future),
              std::optional(LifeCycleSettings{5, 0, 0, 3.5}));
    EXPECT_TRUE(defaults.contains(LifeCycleDefaults::currentKey));

    const Log::Capture log;
    defaults.setString(LifeCycleDefaults::futureKey, "{\"serviceLifeYears\": 3}");
    EXPECT_FALSE(stored.settings(CalculationTab::future));
    EXPECT_TRUE(log.contains("Life cycle: the stored settings lifeCycleFuture cannot be read"));
}
