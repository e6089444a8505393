#include "calculation/EditPriceDataSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "NamedCase.h"

using nlohmann::json;

namespace {

Bytes bytesOf(const json& value) {
    const std::string text = value.dump();
    return Bytes(text.begin(), text.end());
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

json detailRow() {
    return {{"index", 0},
            {"heading", "Reprocessing"},
            {"value", "12"},
            {"type", {{"detail", json::object()}}},
            {"isHidden", false}};
}

// A stored form of one section holding the given row.
json formWithRow(const json& row) {
    return {{"sections", json::array({{{"index", 0}, {"title", "Dodadir AZ"}, {"rows", {row}}}})}};
}

}  // namespace

TEST(EditPriceDataSource, EncodingAndDecodingKeepSectionsRowsTextsAndFlagsInOrder) {
    const EditPriceDataSource form{{
        {3,
         "Competitor \"Reusable\" Scope",
         {{11, "Cleaning Cost per Procedure", "", EditPriceRowType::detail, true},
          {12, "Coût de retraitement", "1250", EditPriceRowType::detail, false},
          {13, "Annual Service Cost", "€ 9,5\n", EditPriceRowType::detail, true}}},
        {0, "Dodadir AZ", {{2, "MTR", "-7", EditPriceRowType::detail, false}}},
        {-1, "Empty", {}},
        {5, "", {{0, "Save", "", EditPriceRowType::button, false}}},
    }};

    const auto decoded = decodeEditPriceDataSource(encodeEditPriceDataSource(form));

    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(decoded.value(), form);
}

TEST(EditPriceDataSource, EncodedFormUsesTheStoredKeys) {
    // Forms stored by earlier runs are read back through these keys.
    const EditPriceDataSource form{{{5, "", {{0, "Save", "", EditPriceRowType::button, true}}}}};
    const Bytes bytes = encodeEditPriceDataSource(form);
    EXPECT_EQ(json::parse(bytes.begin(), bytes.end()),
              json::parse(R"({"sections": [{"index": 5, "title": "", "rows": [
                  {"index": 0, "heading": "Save", "value": "", "isHidden": true,
                   "type": {"button": {}}}]}]})"));
}

namespace {

struct RowTypeCase {
    const char* rule;
    std::optional<json> type;  // none: the row has no "type"
    std::optional<EditPriceRowType> expected;
    std::string reason;
    std::string path;
};

class EditPriceRowTypeTest : public testing::TestWithParam<RowTypeCase> {};

std::vector<RowTypeCase> rowTypeCases() {
    const std::string wrongCount = "Invalid number of keys found, expected one.";
    return {
        {"DetailKey", json{{"detail", json::object()}}, EditPriceRowType::detail, "", ""},
        {"ButtonKey", json{{"button", json::object()}}, EditPriceRowType::button, "", ""},
        {"TwoKeys",
         json{{"detail", json::object()}, {"button", json::object()}},
         {},
         wrongCount,
         "sections[0].rows[0].type"},
        {"ZeroKeys", json::object(), {}, wrongCount, "sections[0].rows[0].type"},
        {"UnknownKey", json{{"save", json::object()}}, {}, wrongCount, "sections[0].rows[0].type"},
        {"KnownAndUnknownKey",
         json{{"detail", json::object()}, {"save", json::object()}},
         {},
         wrongCount,
         "sections[0].rows[0].type"},
        {"MissingType",
         std::nullopt,
         {},
         "No value associated with key \"type\"",
         "sections[0].rows[0].type"},
        {"TypeIsAString",
         json("detail"),
         {},
         "Expected an object but found string",
         "sections[0].rows[0].type"},
        {"TypeIsAnArray",
         json::array({"detail"}),
         {},
         "Expected an object but found array",
         "sections[0].rows[0].type"},
        {"TypeIsNull",
         json(nullptr),
         {},
         "Expected an object but found null",
         "sections[0].rows[0].type"},
        {"ValueUnderTheKeyIsNotEmpty",
         json{{"detail", {{"x", 1}}}},
         {},
         "Expected an empty object but found an object with keys",
         "sections[0].rows[0].type.detail"},
        {"ValueUnderTheKeyIsNotAnObject",
         json{{"button", json::array()}},
         {},
         "Expected an empty object but found array",
         "sections[0].rows[0].type.button"},
    };
}

}  // namespace

TEST_P(EditPriceRowTypeTest, RowTypeIsAnObjectWithExactlyOneKnownKey) {
    const RowTypeCase& c = GetParam();
    json row = detailRow();
    if (c.type) {
        row["type"] = *c.type;
    } else {
        row.erase("type");
    }
    const auto decoded = decodeEditPriceDataSource(bytesOf(formWithRow(row)));
    if (c.expected) {
        ASSERT_TRUE(decoded) << decoded.error().describe();
        EXPECT_EQ(decoded.value().sections[0].rows[0].type, *c.expected);
    } else {
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().reason, c.reason);
        EXPECT_EQ(decoded.error().path, c.path);
    }
}

INSTANTIATE_TEST_SUITE_P(EditPriceDataSource, EditPriceRowTypeTest,
                         testing::ValuesIn(rowTypeCases()), NamedCase());

namespace {

struct MalformedCase {
    const char* rule;
    Bytes stored;
    std::string path;
};

class EditPriceMalformedTest : public testing::TestWithParam<MalformedCase> {};

std::vector<MalformedCase> malformedCases() {
    auto rowWith = [](const char* key, const json& value) {
        json row = detailRow();
        row[key] = value;
        return formWithRow(row);
    };
    auto rowWithout = [](const char* key) {
        json row = detailRow();
        row.erase(key);
        return formWithRow(row);
    };
    auto sectionWith = [](const char* key, const json& value) {
        json form = formWithRow(detailRow());
        form["sections"][0][key] = value;
        return form;
    };
    return {
        {"NotJSON", bytesOf(std::string("{\"sections\": [")), ""},
        {"NoBytes", Bytes{}, ""},
        {"NotAnObject", bytesOf(json::array()), ""},
        {"NoSections", bytesOf(json::object()), "sections"},
        {"SectionsNotAnArray", bytesOf(json{{"sections", json::object()}}), "sections"},
        {"SectionNotAnObject", bytesOf(json{{"sections", {1}}}), "sections[0]"},
        {"SectionWithoutTitle", bytesOf(sectionWith("title", nullptr)), "sections[0].title"},
        {"SectionIndexAsText", bytesOf(sectionWith("index", "0")), "sections[0].index"},
        {"RowsNotAnArray", bytesOf(sectionWith("rows", json::object())), "sections[0].rows"},
        {"RowWithoutIndex", bytesOf(rowWithout("index")), "sections[0].rows[0].index"},
        {"RowWithoutHeading", bytesOf(rowWithout("heading")), "sections[0].rows[0].heading"},
        {"RowWithoutValue", bytesOf(rowWithout("value")), "sections[0].rows[0].value"},
        {"RowWithoutIsHidden", bytesOf(rowWithout("isHidden")), "sections[0].rows[0].isHidden"},
        {"FractionalIndex", bytesOf(rowWith("index", 1.5)), "sections[0].rows[0].index"},
        {"IndexBeyondAnInteger", bytesOf(rowWith("index", 4294967296LL)),
         "sections[0].rows[0].index"},
        {"ValueAsNumber", bytesOf(rowWith("value", 12)), "sections[0].rows[0].value"},
        {"IsHiddenAsNumber", bytesOf(rowWith("isHidden", 0)), "sections[0].rows[0].isHidden"},
    };
}

}  // namespace

TEST_P(EditPriceMalformedTest, AnyMissingKeyOrWrongTypeFailsTheWholeForm) {
    std::optional<Decoded<EditPriceDataSource>> decoded;
    EXPECT_NO_THROW(decoded = decodeEditPriceDataSource(GetParam().stored));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(*decoded);
    EXPECT_FALSE(decoded->error().reason.empty());
    EXPECT_EQ(decoded->error().path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(EditPriceDataSource, EditPriceMalformedTest,
                         testing::ValuesIn(malformedCases()), NamedCase());
