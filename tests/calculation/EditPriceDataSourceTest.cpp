#include "calculation/EditPriceDataSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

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

TEST(EditPriceDataSource, RowTypeIsAnObjectWithExactlyOneKnownKey) {
    const std::string wrongCount = "Invalid number of keys found, expected one.";
    struct Case {
        const char* rule;
        std::optional<json> type;  // none: the row has no "type"
        std::optional<EditPriceRowType> expected;
        std::string reason;
        std::string path;
    };
    const Case cases[] = {
        {"detail key", json{{"detail", json::object()}}, EditPriceRowType::detail, "", ""},
        {"button key", json{{"button", json::object()}}, EditPriceRowType::button, "", ""},
        {"two keys",
         json{{"detail", json::object()}, {"button", json::object()}},
         {},
         wrongCount,
         "sections[0].rows[0].type"},
        {"zero keys", json::object(), {}, wrongCount, "sections[0].rows[0].type"},
        {"unknown key", json{{"save", json::object()}}, {}, wrongCount, "sections[0].rows[0].type"},
        {"known and unknown key",
         json{{"detail", json::object()}, {"save", json::object()}},
         {},
         wrongCount,
         "sections[0].rows[0].type"},
        {"missing type",
         std::nullopt,
         {},
         "No value associated with key \"type\"",
         "sections[0].rows[0].type"},
        {"type is a string",
         json("detail"),
         {},
         "Expected an object but found string",
         "sections[0].rows[0].type"},
        {"type is an array",
         json::array({"detail"}),
         {},
         "Expected an object but found array",
         "sections[0].rows[0].type"},
        {"type is null",
         json(nullptr),
         {},
         "Expected an object but found null",
         "sections[0].rows[0].type"},
        {"value under the key is not empty",
         json{{"detail", {{"x", 1}}}},
         {},
         "Expected an empty object but found an object with keys",
         "sections[0].rows[0].type.detail"},
        {"value under the key is not an object",
         json{{"button", json::array()}},
         {},
         "Expected an empty object but found array",
         "sections[0].rows[0].type.button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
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
}

TEST(EditPriceDataSource, AnyMissingKeyOrWrongTypeFailsTheWholeForm) {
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
    struct Case {
        const char* rule;
        Bytes stored;
        std::string path;
    };
    const Case cases[] = {
        {"not JSON", bytesOf(std::string("{\"sections\": [")), ""},
        {"no bytes", Bytes{}, ""},
        {"not an object", bytesOf(json::array()), ""},
        {"no sections", bytesOf(json::object()), "sections"},
        {"sections not an array", bytesOf(json{{"sections", json::object()}}), "sections"},
        {"section not an object", bytesOf(json{{"sections", {1}}}), "sections[0]"},
        {"section without title", bytesOf(sectionWith("title", nullptr)), "sections[0].title"},
        {"section index as text", bytesOf(sectionWith("index", "0")), "sections[0].index"},
        {"rows not an array", bytesOf(sectionWith("rows", json::object())), "sections[0].rows"},
        {"row without index", bytesOf(rowWithout("index")), "sections[0].rows[0].index"},
        {"row without heading", bytesOf(rowWithout("heading")), "sections[0].rows[0].heading"},
        {"row without value", bytesOf(rowWithout("value")), "sections[0].rows[0].value"},
        {"row without isHidden", bytesOf(rowWithout("isHidden")), "sections[0].rows[0].isHidden"},
        {"fractional index", bytesOf(rowWith("index", 1.5)), "sections[0].rows[0].index"},
        {"index beyond an integer", bytesOf(rowWith("index", 4294967296LL)),
         "sections[0].rows[0].index"},
        {"value as number", bytesOf(rowWith("value", 12)), "sections[0].rows[0].value"},
        {"isHidden as number", bytesOf(rowWith("isHidden", 0)), "sections[0].rows[0].isHidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::optional<Decoded<EditPriceDataSource>> decoded;
        EXPECT_NO_THROW(decoded = decodeEditPriceDataSource(c.stored));
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(*decoded);
        EXPECT_FALSE(decoded->error().reason.empty());
        EXPECT_EQ(decoded->error().path, c.path);
    }
}
