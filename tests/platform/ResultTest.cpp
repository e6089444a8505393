#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NamedCase.h"

namespace {

struct Parsed {
    std::vector<std::string> attempts;  // every text parse() was asked to read, in order

    Result<int, std::string> parse(const std::string& text) {
        attempts.push_back(text);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            return "not a number: " + text;
        }
        return std::stoi(text);
    }

    Result<void, std::string> check(int number) {
        if (number > 100) return "too large: " + std::to_string(number);
        return {};
    }

    // Two numbers parsed and checked in turn; the first failure ends the sum.
    Result<int, std::string> sum(const std::string& first, const std::string& second) {
        VELMORA_TRY(a, parse(first));
        VELMORA_TRY(check(a));
        VELMORA_TRY(b, parse(second));
        VELMORA_TRY(check(b));
        return a + b;
    }
};

}  // namespace

TEST(Result, HoldsTheValueOrTheError) {
    const Result<int, std::string> value = 7;
    ASSERT_TRUE(value);
    EXPECT_TRUE(value.has_value());
    EXPECT_EQ(value.value(), 7);
    EXPECT_EQ(value.value_or(0), 7);
    EXPECT_EQ(value.ok(), 7);
    EXPECT_EQ(value.map([](int n) { return std::to_string(n * 2); }).value(), "14");

    const Result<int, std::string> error = std::string("broken");
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error(), "broken");
    EXPECT_EQ(error.value_or(0), 0);
    EXPECT_EQ(error.ok(), std::nullopt);
    const auto mapped = error.map([](int n) { return std::to_string(n); });
    ASSERT_FALSE(mapped);
    EXPECT_EQ(mapped.error(), "broken");
}

TEST(Result, FailureTellsTheErrorFromAValueOfTheSameType) {
    const Result<std::string, std::string> value = std::string("text");
    const Result<std::string, std::string> error = Failure{std::string("text")};
    EXPECT_TRUE(value);
    EXPECT_FALSE(error);
    EXPECT_EQ(error.error(), "text");
}

TEST(Result, HoldsValuesThatOnlyMove) {
    Result<std::unique_ptr<int>, std::string> owned = std::make_unique<int>(3);
    ASSERT_TRUE(owned);
    const std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);
}

TEST(Result, VoidResultIsSuccessUnlessItHoldsAnError) {
    const Result<void, std::string> done;
    EXPECT_TRUE(done);
    const Result<void, std::string> failed = std::string("no");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no");
}

namespace {

struct TryCase {
    const char* rule;
    std::string first;
    std::string second;
    std::optional<int> sum;
    std::string error;
    std::vector<std::string> attempts;
};

class ResultTryTest : public testing::TestWithParam<TryCase> {};

const TryCase tryCases[] = {
    {"BothReadAndChecked", "40", "2", 42, "", {"40", "2"}},
    {"TheFirstFailsToRead", "x", "2", std::nullopt, "not a number: x", {"x"}},
    {"TheFirstFailsItsCheck", "400", "2", std::nullopt, "too large: 400", {"400"}},
    {"TheSecondFailsToRead", "40", "", std::nullopt, "not a number: ", {"40", ""}},
    {"TheSecondFailsItsCheck", "40", "101", std::nullopt, "too large: 101", {"40", "101"}},
};

}  // namespace

TEST_P(ResultTryTest, TryReturnsTheFirstFailureAndRunsNothingAfterIt) {
    const TryCase& c = GetParam();
    Parsed parsed;
    const auto result = parsed.sum(c.first, c.second);
    if (c.sum) {
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result.value(), *c.sum);
    } else {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
    EXPECT_EQ(parsed.attempts, c.attempts);
}

INSTANTIATE_TEST_SUITE_P(Result, ResultTryTest, testing::ValuesIn(tryCases), NamedCase());
