#include "platform/SingleKeyEnum.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "NamedCase.h"

using nlohmann::json;

namespace {

constexpr std::array<std::string_view, 3> names = {"first", "second", "third"};
const std::string wrongCount = "Invalid number of keys found, expected one.";

}  // namespace

namespace {

struct DecodeCase {
    const char* rule;
    json source;
    std::optional<std::size_t> index;
    std::string reason;
    std::string path;
};

class SingleKeyEnumDecodeTest : public testing::TestWithParam<DecodeCase> {};

std::vector<DecodeCase> decodeCases() {
    return {
        {"TheFirstCase", json{{"first", json::object()}}, 0, "", ""},
        {"TheLastCase", json{{"third", json::object()}}, 2, "", ""},
        {"NoKey", json::object(), std::nullopt, wrongCount, ""},
        {"TwoKnownKeys", json{{"first", json::object()}, {"second", json::object()}}, std::nullopt,
         wrongCount, ""},
        {"AnUnknownKeyCountsAsNone", json{{"fourth", json::object()}}, std::nullopt, wrongCount,
         ""},
        {"AKnownAndAnUnknownKey", json{{"first", json::object()}, {"fourth", json::object()}},
         std::nullopt, wrongCount, ""},
        {"CaseNamesAreExact", json{{"First", json::object()}}, std::nullopt, wrongCount, ""},
        {"NotAnObject", json("first"), std::nullopt, "Expected an object but found string", ""},
        {"Null", json(nullptr), std::nullopt, "Expected an object but found null", ""},
        {"AnArray", json::array({"first"}), std::nullopt, "Expected an object but found array", ""},
        {"SomethingUnderTheKey", json{{"second", {{"x", 1}}}}, std::nullopt,
         "Expected an empty object but found an object with keys", "second"},
        {"NotAnObjectUnderTheKey", json{{"second", true}}, std::nullopt,
         "Expected an empty object but found boolean", "second"},
    };
}

}  // namespace

TEST_P(SingleKeyEnumDecodeTest, OneKnownKeyOverAnEmptyObjectIsTheCase) {
    const DecodeCase& c = GetParam();
    const auto decoded = SingleKeyEnum::decode(c.source, names);
    if (c.index) {
        ASSERT_TRUE(decoded) << decoded.error().describe();
        EXPECT_EQ(decoded.value(), *c.index);
        EXPECT_EQ(SingleKeyEnum::encode(names[*c.index]), c.source);
    } else {
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), (DecodingError{c.reason, c.path}));
    }
}

INSTANTIATE_TEST_SUITE_P(SingleKeyEnum, SingleKeyEnumDecodeTest, testing::ValuesIn(decodeCases()),
                         NamedCase());
