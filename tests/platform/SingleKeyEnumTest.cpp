#include "platform/SingleKeyEnum.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using nlohmann::json;

namespace {

constexpr std::array<std::string_view, 3> names = {"first", "second", "third"};
const std::string wrongCount = "Invalid number of keys found, expected one.";

}  // namespace

TEST(SingleKeyEnum, OneKnownKeyOverAnEmptyObjectIsTheCase) {
    struct Case {
        const char* rule;
        json source;
        std::optional<std::size_t> index;
        std::string reason;
        std::string path;
    };
    const Case cases[] = {
        {"the first case", json{{"first", json::object()}}, 0, "", ""},
        {"the last case", json{{"third", json::object()}}, 2, "", ""},
        {"no key", json::object(), std::nullopt, wrongCount, ""},
        {"two known keys", json{{"first", json::object()}, {"second", json::object()}},
         std::nullopt, wrongCount, ""},
        {"an unknown key counts as none", json{{"fourth", json::object()}}, std::nullopt,
         wrongCount, ""},
        {"a known and an unknown key", json{{"first", json::object()}, {"fourth", json::object()}},
         std::nullopt, wrongCount, ""},
        {"case names are exact", json{{"First", json::object()}}, std::nullopt, wrongCount, ""},
        {"not an object", json("first"), std::nullopt, "Expected an object but found string", ""},
        {"null", json(nullptr), std::nullopt, "Expected an object but found null", ""},
        {"an array", json::array({"first"}), std::nullopt, "Expected an object but found array",
         ""},
        {"something under the key", json{{"second", {{"x", 1}}}}, std::nullopt,
         "Expected an empty object but found an object with keys", "second"},
        {"not an object under the key", json{{"second", true}}, std::nullopt,
         "Expected an empty object but found boolean", "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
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
}
