#include "calculation/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/EnvironmentPreset.h"

using nlohmann::json;
using Preset = EnvironmentSettings::Preset;
using Source = EnvironmentPreset::Source;

namespace {

// Every input edited away from the Thöne preset, fractions included.
EnvironmentSettings edited() {
    EnvironmentSettings settings = EnvironmentPreset::settings(Preset::thone2024);
    double value = 0.125;
    for (const auto& parameter : EnvironmentParameter::all()) {
        parameter.value(settings) = value;
        value += 1.0 / 3;
    }
    return settings;
}

// "fibre.usesPerLife", "gridFactor": where an input sits in the settings' JSON.
std::string place(const EnvironmentParameter& parameter) {
    const std::string key(parameter.key());
    return parameter.scopeKey().empty() ? key : std::string(parameter.scopeKey()) + "." + key;
}

}  // namespace

// What the person entered survives the user defaults and a report's embedded inputs, to the
// last bit of every figure.
TEST(EnvironmentSettings, ReadsBackWhatWasWritten) {
    for (const EnvironmentSettings& entered :
         {EnvironmentPreset::settings(Preset::davis2018),
          EnvironmentPreset::settings(Preset::thone2024), edited()}) {
        const json written = json::parse(json(entered).dump());
        EXPECT_EQ(written.at("preset"), EnvironmentPreset::code(entered.preset));
        const auto decoded = decodeEnvironmentSettings(written);
        ASSERT_TRUE(decoded) << decoded.error().describe();
        EXPECT_EQ(*decoded, entered);
    }
}

TEST(EnvironmentSettings, BrokenSettingsDoNotDecode) {
    const json good = json(EnvironmentPreset::settings(Preset::davis2018));
    const struct {
        const char* rule;
        std::function<void(json&)> breakIt;
        const char* path;
    } cases[] = {
        {"a missing preset is named", [](json& j) { j.erase("preset"); }, "preset"},
        {"a preset of no study", [](json& j) { j["preset"] = "davis-2019"; }, "preset"},
        {"a grid factor in words", [](json& j) { j["gridFactor"] = "0.5"; }, "gridFactor"},
        {"a missing scope is named", [](json& j) { j.erase("fibre"); }, "fibre"},
        {"a missing input is named within its scope",
         [](json& j) { j["digital"].erase("usesPerLife"); }, "digital.usesPerLife"},
        // A figure that is no number is written as null.
        {"an input that is no number",
         [](json& j) {
             EnvironmentSettings settings = EnvironmentPreset::settings(Preset::davis2018);
             settings.singleUse[1].otherPerUse = std::numeric_limits<double>::quiet_NaN();
             j = json::parse(json(settings).dump());
         },
         "competitorSingleUse.otherPerUse"},
        {"not an object", [](json& j) { j = json::array(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        json broken = good;
        c.breakIt(broken);
        const auto decoded = decodeEnvironmentSettings(broken);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().path, c.path);
    }
}

// Each output names the preset and every input changed from it, in the order the inputs are
// listed, each with its scope.
TEST(EnvironmentSettings, ChangedInputsAreThoseThatDifferFromThePreset) {
    const struct {
        const char* rule;
        std::function<void(EnvironmentSettings&)> change;
        std::vector<std::string> changed;
    } cases[] = {
        {"the preset as given has none", [](EnvironmentSettings&) {}, {}},
        {"an input edited back to the preset's is none",
         [](EnvironmentSettings& s) {
             s.reusable[1].usesPerLife = 100;
             s.reusable[1].usesPerLife = 180;
         },
         {}},
        {"each edited input with its scope, in the listed order",
         [](EnvironmentSettings& s) {
             s.singleUse[0].packagingMass = 0.05;
             s.reusable[1].usesPerLife = 100;
             s.gridFactor = 0.4;
         },
         {"gridFactor", "fibre.usesPerLife", "velmoraSingleUse.packagingMass"}},
        {"an input that is no number differs",
         [](EnvironmentSettings& s) {
             s.reusable[2].otherPerUse = std::numeric_limits<double>::quiet_NaN();
         },
         {"competitorReusable.otherPerUse"}},
        // Davis's inputs under Thöne's name: every figure in which the studies differ.
        {"inputs compared with the preset the settings name",
         [](EnvironmentSettings& s) { s.preset = Preset::thone2024; },
         {"digital.usesPerLife", "digital.usesBetweenRepairs", "digital.otherPerUse",
          "fibre.usesPerLife", "fibre.usesBetweenRepairs", "fibre.otherPerUse",
          "competitorReusable.usesPerLife", "competitorReusable.usesBetweenRepairs",
          "competitorReusable.otherPerUse", "velmoraSingleUse.otherPerUse",
          "competitorSingleUse.otherPerUse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EnvironmentSettings settings = EnvironmentPreset::settings(Preset::davis2018);
        c.change(settings);
        std::vector<std::string> named;
        for (const auto& parameter : EnvironmentPreset::changed(settings))
            named.push_back(place(parameter));
        EXPECT_EQ(named, c.changed);
    }
}

// Which of a preset's inputs are its study's and which are assumed. An input the study does
// not itemise is 0 (its part lies in "other"), and "other" alone is the remainder.
TEST(EnvironmentPreset, SaysWhereEachInputComesFrom) {
    const struct {
        const char* rule;
        Preset preset;
        std::string place;
        double value;
        Source source;
    } cases[] = {
        {"Davis's manufacturing factor is the study's", Preset::davis2018,
         "digital.manufacturingFactor", 11.49, Source::study},
        {"Davis's single-use mass is the study's", Preset::davis2018, "velmoraSingleUse.mass", 0.3,
         Source::study},
        {"Davis's life is a secondary source's", Preset::davis2018, "fibre.usesPerLife", 180,
         Source::secondarySource},
        {"Davis's repair interval is a secondary source's", Preset::davis2018,
         "competitorReusable.usesBetweenRepairs", 16, Source::secondarySource},
        {"Davis itemises no reprocessing energy", Preset::davis2018, "digital.reprocessingKwh", 0,
         Source::notItemised},
        {"Davis itemises no grid", Preset::davis2018, "gridFactor", 0, Source::notItemised},
        {"Davis's single use: 4.43 less 0.3 x 11.49", Preset::davis2018,
         "competitorSingleUse.otherPerUse", 0.983, Source::remainder},
        {"Thone's life is the study's", Preset::thone2024, "digital.usesPerLife", 133,
         Source::study},
        {"Thone's maintenance interval is the study's", Preset::thone2024,
         "fibre.usesBetweenRepairs", 11, Source::study},
        {"Thone's masses are assumed", Preset::thone2024, "digital.mass", 1, Source::assumed},
        {"Thone's renewable grid is assumed as 0", Preset::thone2024, "gridFactor", 0,
         Source::assumed},
        {"Thone's single use: 4.93 less 0.3 x 11.49", Preset::thone2024,
         "velmoraSingleUse.otherPerUse", 1.483, Source::remainder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto items = EnvironmentPreset::itemisation(c.preset);
        const auto item = std::find_if(items.begin(), items.end(), [&](const auto& i) {
            return place(i.parameter) == c.place;
        });
        ASSERT_NE(item, items.end());
        EXPECT_NEAR(item->value, c.value, 1e-12);
        EXPECT_EQ(item->source, c.source);
    }
    for (const Preset preset : EnvironmentPreset::all()) {
        for (const auto& item : EnvironmentPreset::itemisation(preset)) {
            SCOPED_TRACE(place(item.parameter));
            if (item.source == Source::notItemised) {
                EXPECT_EQ(item.value, 0);
            }
            EXPECT_EQ(item.source == Source::remainder,
                      item.parameter.quantity() == EnvironmentParameter::Quantity::otherPerUse);
        }
        // The preset's stable name reads back as the preset.
        EXPECT_EQ(EnvironmentPreset::named(EnvironmentPreset::code(preset)), preset);
    }
}
