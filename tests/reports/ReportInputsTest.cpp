#include "reports/ReportInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "NamedCase.h"
#include "SampleReportInputs.h"
#include "SmallPdf.h"
#include "TestSupport.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/Log.h"
#include "reports/PDFEmbeddedFile.h"
#include "reports/ReportInputsFile.h"

using nlohmann::json;
using ReadError = ReportInputsFile::ReadError;

namespace {

std::filesystem::path written(const std::string& name, const std::string& bytes) {
    const auto file = TestSupport::home() / name;
    TestSupport::writeFile(file, bytes);
    return file;
}

}  // namespace

TEST(ReportInputs, JsonKeepsEveryInputPriceOriginFormAndResult) {
    const ReportInputs inputs = sampleReportInputs();
    const json value = json::parse(inputs.jsonText(2));
    EXPECT_EQ(value["format"], 3);
    EXPECT_EQ(value["country"]["countryCode"], "fr");
    EXPECT_EQ(value["current"]["prices"][0]["origin"], "catalogue");
    EXPECT_EQ(value["future"]["prices"][0]["origin"], "edited");
    EXPECT_TRUE(value["current"]["editedPrice"].is_null());
    EXPECT_EQ(value["future"]["compititorReuseable"], "");

    const auto decoded = ReportInputs::decode(inputs.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, inputs);

    // The exchange prices of the other contract travel when the run had them; a report saved
    // before they were kept reads without them.
    EXPECT_EQ(value["current"]["otherExchangePrices"][1]["value"], 5200);
    EXPECT_FALSE(value["future"].contains("otherExchangePrices"));
    json older = value;
    older["current"].erase("otherExchangePrices");
    const auto read = ReportInputs::decode(older.dump());
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_TRUE(read->current->otherExchange.empty());

    // The life-cycle settings travel with the scenario whose view was on; a report of format
    // 1, saved before they were kept, still reads.
    EXPECT_EQ(value["future"]["lifeCycle"]["serviceLifeYears"], 10);
    EXPECT_EQ(value["future"]["lifeCyclePrices"][1]["value"], 20000);
    EXPECT_FALSE(value["current"].contains("lifeCycle"));
    EXPECT_FALSE(value["current"].contains("lifeCyclePrices"));
    json formatOne = value;
    formatOne["format"] = 1;
    formatOne["future"].erase("lifeCycle");
    formatOne["future"].erase("lifeCyclePrices");
    const auto first = ReportInputs::decode(formatOne.dump());
    ASSERT_TRUE(first) << first.error().describe();
    EXPECT_FALSE(first->future->lifeCycle);
    EXPECT_TRUE(first->future->lifeCyclePrices.empty());

    ReportInputs onlyFuture = inputs;
    onlyFuture.current.reset();
    EXPECT_EQ(ReportInputs::decode(onlyFuture.jsonText()).value(), onlyFuture);
}

// The environmental view's settings travel while it was on (null while off); a report of
// format 2, saved before they were kept, reads with none.
TEST(ReportInputs, TheEnvironmentalSettingsTravelAndOlderReportsHaveNone) {
    ReportInputs inputs = sampleReportInputs();
    EXPECT_TRUE(json::parse(inputs.jsonText())["environment"].is_null());
    inputs.environment = EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
    inputs.environment->gridFactor = 0.31;
    inputs.environment->reusable[1].usesPerLife = 95;
    const json value = json::parse(inputs.jsonText());
    EXPECT_EQ(value["environment"]["preset"], "thone-2024");
    EXPECT_EQ(value["environment"]["fibre"]["usesPerLife"], 95);
    const auto decoded = ReportInputs::decode(inputs.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, inputs);

    json formatTwo = value;
    formatTwo["format"] = 2;
    formatTwo.erase("environment");
    const auto older = ReportInputs::decode(formatTwo.dump());
    ASSERT_TRUE(older) << older.error().describe();
    EXPECT_FALSE(older->environment);
}

TEST(ReportInputs, AFigureThatIsNotFiniteTravelsAsNull) {
    ReportInputs inputs = sampleReportInputs();
    inputs.current->results.avgCPP = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(json::parse(inputs.jsonText())["current"]["results"]["avgCPP"].is_null());
    const auto decoded = ReportInputs::decode(inputs.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_TRUE(std::isnan(decoded->current->results.avgCPP));
}

// A price that matched no catalogue entry stays named so; a report written before the flag
// was kept (no "matched") reads every price as matched.
TEST(ReportInputs, AnUnmatchedPriceTravelsAndOlderReportsReadAsMatched) {
    ReportInputs inputs = sampleReportInputs();
    inputs.current->prices[0].matched = false;
    const auto decoded = ReportInputs::decode(inputs.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, inputs);

    json older = json::parse(inputs.jsonText());
    for (auto& price : older["current"]["prices"])
        price.erase("matched");
    const auto read = ReportInputs::decode(older.dump());
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_TRUE(read->current->prices[0].matched);
}

// An edited price keeps the catalogue's figure beside it, so that a reopened report's pages
// say what the form changed; a report written before it was kept says every edited price is.
TEST(ReportInputs, AnEditedPriceKeepsTheCataloguesFigure) {
    ReportInputs inputs = sampleReportInputs();
    inputs.future->prices[0].catalogueValue = 700;
    const auto decoded = ReportInputs::decode(inputs.jsonText());
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ(*decoded, inputs);
    EXPECT_FALSE(decoded->future->prices[0].modified());

    json older = json::parse(inputs.jsonText());
    older["future"]["prices"][0].erase("catalogueValue");
    const auto read = ReportInputs::decode(older.dump());
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_FALSE(read->future->prices[0].catalogueValue);
    EXPECT_TRUE(read->future->prices[0].modified());
}

struct BrokenInputsCase {
    const char* rule;
    std::function<void(json&)> spoil;
    std::string describe;
};

namespace {

using BrokenCase = BrokenInputsCase;

class ReportInputsRefuses : public testing::TestWithParam<BrokenCase> {};

const BrokenCase brokenCases[] = {
    {"a_later_format", [](json& v) { v["format"] = 4; }, "format: Format 4 is not known"},
    {"no_environment_in_a_format_that_keeps_it", [](json& v) { v.erase("environment"); },
     "environment: No value associated with key \"environment\""},
    {"environment_of_no_known_preset",
     [](json& v) {
         v["environment"] = EnvironmentPreset::settings(EnvironmentSettings::Preset::davis2018);
         v["environment"]["preset"] = "davis-2019";
     },
     "environment.preset: Not a known preset"},
    {"no_format", [](json& v) { v["format"] = 0; }, "format: Format 0 is not known"},
    {"life_cycle_settings_without_a_fee",
     [](json& v) { v["future"]["lifeCycle"].erase("contractFee"); },
     "future.lifeCycle.contractFee: No value associated with key \"contractFee\""},
    {"a_missing_scenario", [](json& v) { v.erase("future"); },
     "future: No value associated with key \"future\""},
    {"a_scenario_of_another_type", [](json& v) { v["current"] = 3; },
     "current: Expected an object or null"},
    {"a_share_that_is_a_number", [](json& v) { v["current"]["fiber"] = 30; },
     "current.fiber: Expected a string but found number"},
    {"a_matched_flag_that_is_no_boolean",
     [](json& v) { v["current"]["prices"][0]["matched"] = "no"; },
     "current.prices[0].matched: Expected a boolean but found string"},
    {"a_text_too_long", [](json& v) { v["language"] = std::string(2000, 'x'); },
     "language: Longer than 1024 bytes"},
    {"negative_cases", [](json& v) { v["future"]["noOfCases"] = -1; },
     "future.noOfCases: Out of range 0 to 1000000000"},
    {"an_unknown_origin", [](json& v) { v["current"]["prices"][1]["origin"] = "guessed"; },
     "current.prices[1].origin: Neither \"catalogue\" nor \"edited\""},
    {"too_many_prices",
     [](json& v) {
         v["current"]["prices"] = json::array();
         for (int i = 0; i < 201; ++i)
             v["current"]["prices"].push_back(v["future"]["prices"][0]);
     },
     "current.prices: More than 200 prices"},
    {"a_broken_price_form", [](json& v) { v["future"]["editedPrice"]["sections"] = 1; },
     "future.editedPrice.sections: Expected an array but found number"},
    {"a_result_missing", [](json& v) { v["future"]["results"].erase("avgCPP"); },
     "future.results.avgCPP: No value associated with key \"avgCPP\""},
    {"one_exchange_price_of_the_other_contract",
     [](json& v) { v["current"]["otherExchangePrices"].erase(1); },
     "current.otherExchangePrices: Not 2 prices"},
    {"three_life_cycle_prices", [](json& v) { v["future"]["lifeCyclePrices"].erase(2); },
     "future.lifeCyclePrices: Not 4 prices"},
    {"an_exchange_price_of_the_other_contract_without_value",
     [](json& v) { v["current"]["otherExchangePrices"][0].erase("value"); },
     "current.otherExchangePrices[0].value: No value associated with key \"value\""},
    // The price lookup reads a form by position: only its fixed layout is taken.
    {"a_price_form_of_five_sections",
     [](json& v) { v["future"]["editedPrice"]["sections"].erase(5); },
     "future.editedPrice.sections: Not the form's 6 sections"},
    {"a_price_form_of_three_thousand_rows",
     [](json& v) {
         json& rows = v["future"]["editedPrice"]["sections"][2]["rows"];
         while (rows.size() < 3000)
             rows.push_back(rows[0]);
     },
     "future.editedPrice.sections[2].rows: Not 3 rows"},
    {"a_price_form_heading_of_150_kilobytes",
     [](json& v) {
         v["future"]["editedPrice"]["sections"][1]["rows"][2]["heading"] =
             std::string(150 * 1024, 'x');
     },
     "future.editedPrice.sections[1].rows[2].heading: Longer than 1024 bytes"},
};

}  // namespace

TEST_P(ReportInputsRefuses, WithTheFaultAndItsPlace) {
    json value = json::parse(sampleReportInputs().jsonText());
    GetParam().spoil(value);
    const auto decoded = ReportInputs::decode(value.dump());
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().describe(), GetParam().describe);
}

INSTANTIATE_TEST_SUITE_P(Broken, ReportInputsRefuses, testing::ValuesIn(brokenCases), NamedCase());

// A key given twice would be read as the last of them, so that a report could say one thing
// to whoever reads its text and another to the app: refused, with where it is given again.
TEST(ReportInputs, AKeyGivenTwiceIsRefusedWithItsPlace) {
    const json value = json::parse(sampleReportInputs().jsonText());
    // `text` with `member` (a key and its value) given again at the start of `object`.
    const auto again = [](std::string text, const json& object, const std::string& member) {
        const std::string written = object.dump();
        const auto at = text.find(written);
        if (at == std::string::npos) return std::string("not found");
        return text.insert(at + 1, member + ",");
    };
    const struct {
        const char* rule;
        std::string text;
        std::string place;
    } cases[] = {
        {"a member of the report", again(value.dump(), value, R"("language":"en")"), "language"},
        {"a member of a scenario", again(value.dump(), value["current"], R"("noOfCases":2000)"),
         "current.noOfCases"},
        {"a member of the second price",
         again(value.dump(), value["current"]["prices"][1], R"("value":1)"),
         "current.prices[1].value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto decoded = ReportInputs::decode(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().describe(), c.place + ": The key is given twice");
    }
    EXPECT_TRUE(ReportInputs::decode(value.dump()));
}

TEST(ReportInputs, TextThatIsNotInputsIsRefusedWithoutAThrow) {
    const std::pair<const char*, std::string> texts[] = {
        {"not JSON", "{\"format\": 1,"},
        {"nested too deeply", std::string(5000, '[')},
        {"an array", "[1, 2]"},
        {"larger than the bound", "\"" + std::string(ReportInputs::maxBytes, 'a') + "\""},
    };
    for (const auto& [rule, text] : texts) {
        SCOPED_TRACE(rule);
        EXPECT_FALSE(ReportInputs::decode(text));
    }
}

TEST(ReportInputsFile, EmbeddedInputsReadBackFromTheFileAndPdfdetachListsThem) {
    const auto embedded = ReportInputsFile::embed(smallPdf("report"), sampleReportInputs());
    ASSERT_TRUE(embedded) << embedded.error();
    const auto file = written("report.pdf", *embedded);

    const auto read = ReportInputsFile::read(file);
    ASSERT_TRUE(read) << read.error().detail;
    EXPECT_EQ(*read, sampleReportInputs());

    // Embedding again replaces the file rather than adding a second one.
    ReportInputs changed = sampleReportInputs();
    changed.current->inputs.noOfCases = 35;
    const auto again = ReportInputsFile::embed(*embedded, changed);
    ASSERT_TRUE(again);
    EXPECT_EQ(ReportInputsFile::readFromMemory(*again)->current->inputs.noOfCases, 35);

    // Another PDF reader sees one embedded file of that name.
    const auto listing = TestSupport::home() / "pdfdetach.txt";
    const auto againFile = written("again.pdf", *again);
    ASSERT_EQ(std::system(
                  ("pdfdetach -list '" + againFile.string() + "' > '" + listing.string() + "' 2>&1")
                      .c_str()),
              0);
    const std::string listed = TestSupport::readFile(listing);
    EXPECT_NE(listed.find("1 embedded files"), std::string::npos) << listed;
    EXPECT_NE(listed.find("1: inputs.json"), std::string::npos) << listed;
}

TEST(ReportInputsFile, AReportWithoutInputsSaysSoAndLogsNothing) {
    Log::Capture log;
    const auto read = ReportInputsFile::read(written("old.pdf", smallPdf("report")));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ReadError::Kind::none);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ReportInputsFile, ABrokenOrHostileFileIsRefusedAndLogged) {
    const auto attach = [](std::string_view contents) {
        return PDFEmbeddedFile::attach(smallPdf("report"), ReportInputsFile::fileName,
                                       ReportInputsFile::mimeType, contents)
            .bytes;
    };
    std::string truncated = *ReportInputsFile::embed(smallPdf("report"), sampleReportInputs());
    truncated.resize(truncated.size() / 3);
    const std::pair<const char*, std::string> reports[] = {
        {"not a PDF", "this is not a report"},
        {"a PDF cut short", truncated},
        {"an embedded file that is not JSON", attach("{\"format\": 1, \"current\": ")},
        {"an embedded file of another record", attach("{\"format\": 1}")},
        // Compressed by qpdf as it writes: a few kilobytes in the file, far more decoded.
        {"an embedded file larger than the bound",
         attach(std::string(16 * ReportInputs::maxBytes, ' '))},
    };
    for (const auto& [rule, bytes] : reports) {
        SCOPED_TRACE(rule);
        ASSERT_FALSE(bytes.empty());
        Log::Capture log;
        const auto read = ReportInputsFile::read(written("hostile.pdf", bytes));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ReadError::Kind::unreadable);
        EXPECT_FALSE(read.error().detail.empty());
        EXPECT_TRUE(log.contains("Report inputs of hostile.pdf: " + read.error().detail));
    }
    const auto large =
        PDFEmbeddedFile::extractFromMemory(attach(std::string(16 * ReportInputs::maxBytes, ' ')),
                                           ReportInputsFile::fileName, ReportInputs::maxBytes);
    EXPECT_EQ(large.fault, PDFEmbeddedFile::Fault::tooLarge);
    EXPECT_LT(attach(std::string(16 * ReportInputs::maxBytes, ' ')).size(), ReportInputs::maxBytes);
}

// A report's file name ends in its user's address; the log names the report by its file
// name with that part as "…", in the name and wherever an error quotes the path.
TEST(ReportInputsFile, TheLogNamesAReportWithoutItsUsersAddress) {
    std::string cut = *ReportInputsFile::embed(smallPdf("report"), sampleReportInputs());
    cut.resize(cut.size() / 3);
    const std::pair<const char*, std::string> reports[] = {
        {"Ward_Q3_05dot12dot2026_02_07_09_anndotlee@exampledotcom.pdf", "not a PDF"},
        {"Ward_Q3_05dot12dot2026_02_07_09_anndotlee@exampledotcom 2.pdf", cut},
    };
    for (const auto& [name, bytes] : reports) {
        SCOPED_TRACE(name);
        Log::Capture log;
        ASSERT_FALSE(ReportInputsFile::read(written(name, bytes)));
        ASSERT_FALSE(log.lines().empty());
        EXPECT_TRUE(log.contains("Report inputs of Ward_Q3_05dot12dot2026_02_07_09_\u2026"));
        for (const std::string& line : log.lines()) {
            for (const std::string& told : {std::string("anndotlee"), std::string("exampledotcom"),
                                            TestSupport::home().string()})
                EXPECT_EQ(line.find(told), std::string::npos) << line;
        }
    }
}

TEST(ReportInputsFile, EmbeddingIntoWhatIsNotAPdfFailsLogged) {
    Log::Capture log;
    const auto embedded = ReportInputsFile::embed("not a PDF", sampleReportInputs());
    ASSERT_FALSE(embedded);
    EXPECT_TRUE(log.contains("The report's inputs could not be embedded: " + embedded.error()));
}
