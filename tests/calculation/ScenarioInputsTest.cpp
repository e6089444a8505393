#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "NamedCase.h"

#include "calculation/CalculationProperty.h"
#include "calculation/CalculationTab.h"
#include "calculation/EditPriceRowType.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/UserEditedPriceInput.h"
#include "platform/Log.h"

TEST(ScenarioValidation, CurrentScenario) {
    struct Case {
        const char* rule;
        const char* cases;
        std::array<const char*, 5> shares;
        bool valid;
    };
    const Case cases[] = {
        {"shares add up to 100", "20", {"40", "30", "10", "10", "10"}, true},
        {"an empty share counts 0", "20", {"40", "30", "10", "10", ""}, false},
        {"no cases", "0", {"40", "30", "10", "10", "10"}, false},
        {"cases not a number", "2O", {"40", "30", "10", "10", "10"}, false},
        {"fractional share is 0 here", "20", {"50.5", "49.5", "0", "0", "0"}, false},
        {"a negative share is no mix though the sum is 100",
         "20",
         {"120", "-20", "0", "0", "0"},
         false},
        {"a share past 100 as the cost reads it", "20", {"100", "0", "0", "0", "150.5"}, false},
        {"huge shares do not wrap to 100",
         "20",
         {"9223372036854775807", "9223372036854775807", "2", "0", "0"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto& s = c.shares;
        EXPECT_EQ(ScenarioValidation::isCurrentScenarioValid(c.cases, s[0], s[1], s[2], s[3], s[4]),
                  c.valid);
    }
}

TEST(ScenarioValidation, FutureScenario) {
    struct Case {
        const char* rule;
        std::int64_t cases;
        std::array<const char*, 3> shares;
        bool valid;
    };
    const Case cases[] = {
        {"empty share counts 0", 20, {"50", "50", ""}, true},
        {"fraction counts 0 in the check", 20, {"60", "40", "50.5"}, true},
        {"fractions alone sum to 0", 20, {"50.5", "49.5", ""}, false},
        {"no cases", 0, {"60", "20", "20"}, false},
        {"a negative share is no mix", 20, {"-10", "0", "110"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto& s = c.shares;
        EXPECT_EQ(ScenarioValidation::isFutureScenarioValid(c.cases, s[0], s[1], s[2]), c.valid);
    }
}

// Each face says the first check that fails: cases, then each share's range, then the sum.
TEST(ScenarioValidation, RefusalNamesTheFirstCheckThatFails) {
    const auto refusal = [](std::int64_t cases, const char* digital, const char* singleUse) {
        return ScenarioValidation::refusal(CalculationTab::future,
                                           {digital, "0", "", singleUse, "", cases, true});
    };
    using R = ScenarioValidation::Refusal;
    EXPECT_EQ(refusal(0, "-10", "50"), R::cases);
    EXPECT_EQ(refusal(20, "-10", "50"), R::shareRange);
    EXPECT_EQ(refusal(20, "10", "50"), R::shares);
    EXPECT_EQ(refusal(20, "50", "50"), std::nullopt);
    EXPECT_STREQ(ScenarioValidation::name(R::shareRange), "shareRange");
}

TEST(CalculationTab, OneKeyJsonForm) {
    EXPECT_EQ(nlohmann::json(CalculationTab::future), nlohmann::json::parse(R"({"future": {}})"));
    EXPECT_EQ(decodeCalculationTab(nlohmann::json::parse(R"({"current": {}})")).value(),
              CalculationTab::current);
}

namespace {

struct RefusedTabCase {
    const char* rule;
    const char* text;
};

class CalculationTabRefusedTest : public testing::TestWithParam<RefusedTabCase> {};

// Every other form fails as SingleKeyEnum says (SingleKeyEnumTest).
const RefusedTabCase refusedTabCases[] = {
    {"BothKeys", R"({"current": {}, "future": {}})"},
    {"NoKey", "{}"},
    {"UnknownKey", R"({"past": {}})"},
};

}  // namespace

TEST_P(CalculationTabRefusedTest, OnlyOneKnownKeyDecodes) {
    auto decoded = decodeCalculationTab(nlohmann::json::parse(GetParam().text));
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().reason, "Invalid number of keys found, expected one.");
}

INSTANTIATE_TEST_SUITE_P(CalculationTab, CalculationTabRefusedTest,
                         testing::ValuesIn(refusedTabCases), NamedCase());

namespace {

struct StoredEnumCase {
    const char* rule;
    nlohmann::json source;
};

class CalculationTabAsStoredEnumTest : public testing::TestWithParam<StoredEnumCase> {};

std::vector<StoredEnumCase> storedEnumCases() {
    return {
        {"EmptyObject", nlohmann::json::object()},
        {"Text", nlohmann::json("current")},
        {"Array", nlohmann::json::array()},
        {"KnownKeyBesideAnother", nlohmann::json{{"detail", nlohmann::json::object()}, {"x", 1}}},
    };
}

}  // namespace

TEST_P(CalculationTabAsStoredEnumTest, DecodesAsEveryStoredEnumDoes) {
    // One reader for every enum kept as {"case": {}}: the same faults, the same reasons.
    const auto tab = decodeCalculationTab(GetParam().source);
    const auto rowType = decodeEditPriceRowType(GetParam().source);
    ASSERT_FALSE(tab);
    ASSERT_FALSE(rowType);
    EXPECT_EQ(tab.error(), rowType.error());
}

INSTANTIATE_TEST_SUITE_P(CalculationTab, CalculationTabAsStoredEnumTest,
                         testing::ValuesIn(storedEnumCases()), NamedCase());

TEST(CalculationProperty, FactorIsWrittenThenReadBack) {
    auto& defaults = UserDefaults::standard();
    defaults.setInteger("noOfMonthsInYear", 7);
    EXPECT_EQ(CalculationProperty(UserDefaults::standard()).noOfMonthsInYear(), 12);
    EXPECT_EQ(defaults.integer("noOfMonthsInYear"), 12);
    EXPECT_EQ(defaults.integer("Capital"), 0);
}

TEST(UserEditedPriceInput, FormsAreKeptPerScenario) {
    UserEditedPriceInput input(UserDefaults::standard());
    EditPriceDataSource form;
    form.sections.push_back(
        {0, "Dodadir AZ", {{0, "Cleaning", "€ 20", EditPriceRowType::detail, false}}});
    input.setCurrentEditedPrice(form);
    EXPECT_EQ(input.currentEditedPrice(), form);
    EXPECT_FALSE(input.futureEditedPrice());

    input.setFutureEditedPrice(form);
    input.setFutureEditedPrice(std::nullopt);
    EXPECT_FALSE(UserDefaults::standard().contains("futureEditedPrice"));
    EXPECT_EQ(input.currentEditedPrice(), form);  // untouched by the future scenario
}

TEST(UserEditedPriceInput, UndecodableFormReadsAsNone) {
    UserDefaults::standard().setData("currentEditedPrice", Bytes{'{', '"', 's'});
    Log::Capture log;
    EXPECT_FALSE(UserEditedPriceInput(UserDefaults::standard()).currentEditedPrice());
    EXPECT_TRUE(log.contains("currentEditedPrice"));
}

TEST(ScenarioComparison, TruncatedCostsAndThreeYearTotals) {
    EXPECT_EQ(ScenarioComparison::truncatedCPP(566.9), 566);
    EXPECT_EQ(ScenarioComparison::truncatedCPP(-2.5), -2);
    EXPECT_EQ(ScenarioComparison::truncatedCPP(INFINITY), 0);
    EXPECT_EQ(ScenarioComparison::truncatedCPP(NAN), 0);

    const ScenarioComparison comparison{566, 365, 20};
    EXPECT_EQ(comparison.costPerProcedure(), std::make_pair(566.0, 365.0));
    EXPECT_EQ(comparison.threeYearTotals(), std::make_pair(407520.0, 262800.0));
}
