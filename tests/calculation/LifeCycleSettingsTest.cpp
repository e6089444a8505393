#include "calculation/LifeCycleSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

// What the person entered survives the user defaults and a report's embedded inputs.
TEST(LifeCycleSettings, ReadsBackWhatWasWritten) {
    const LifeCycleSettings entered{10, 66000, 6053.5, 3.5};
    const auto decoded = decodeLifeCycleSettings(json::parse(json(entered).dump()));
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, entered);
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
