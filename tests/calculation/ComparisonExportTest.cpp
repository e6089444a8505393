#include "calculation/ComparisonExport.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "WorkedExamples.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180 as a spreadsheet reads it: quoted cells may hold commas, quotes (doubled)
// and line breaks; records end with CRLF.
Records parseCsv(const std::string& text, char separator = ',') {
    Records records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        auto& cell = records.back().back();
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                cell += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            records.back().emplace_back();
        } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ++at;
            records.emplace_back(1);
        } else {
            cell += c;
        }
    }
    if (records.back() == std::vector<std::string>(1)) records.pop_back();
    return records;
}

// The worked examples, the current one on edited prices whose titles hold what a CSV
// writer must take care of.
ComparisonExport workedExamples() {
    ComparisonExport out;
    auto current = WorkedExamples::currentFigures();
    current.prices = {{"Capital, \"new\" scopes", 75000, true, true},
                      {"=HYPERLINK(\"http://x\")", 50, true, true},
                      {"line\nbreak", 40, true, true},
                      {"@SUM(A1)", 0, true, true},
                      {"fetched, no weight", 60, false, false},
                      {"-12", 900, false, true}};
    current.inputs.digitalQN = "+40";
    auto future = WorkedExamples::futureFigures();
    future.prices = {{"VELMORA Reusable / Dodadir AZ / Future Usage / New Capital Cost Needed",
                      60000, false, true}};
    out.current = ComparisonExport::Scenario{current, WorkedExamples::currentCost};
    out.future = ComparisonExport::Scenario{future, WorkedExamples::futureCost};
    out.comparison = {566, 365, 20};
    out.currency = "€";
    return out;
}

const std::vector<std::string>* find(const Records& records, const std::string& section,
                                     const std::string& scenario, const std::string& name) {
    for (const auto& record : records) {
        if (record.size() == 5 && record[0] == section && record[1] == scenario &&
            record[2] == name) {
            return &record;
        }
    }
    return nullptr;
}

TEST(ComparisonExportTest, CsvReadsBackWithTrickyTitlesIntact) {
    const Records records = parseCsv(workedExamples().csv());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"section", "scenario", "name", "value", "source"}));
    for (const auto& record : records)
        EXPECT_EQ(record.size(), 5u) << record[0];

    const auto value = [&](const char* section, const char* scenario, const char* name) {
        const auto* record = find(records, section, scenario, name);
        return record ? (*record)[3] : std::string("<missing>");
    };
    EXPECT_EQ(value("input", "current", "digitalQN"), "+40");  // a number stays a number
    EXPECT_EQ(value("input", "current", "noOfCases"), "20");
    EXPECT_EQ(value("input", "future", "serviceContract"), "on");
    EXPECT_EQ(find(records, "input", "future", "compititorSingleUse"), nullptr);
    EXPECT_EQ(value("result", "current", "avgCapital"), "312.5");
    EXPECT_EQ(std::stod(value("result", "future", "avgCPP")), 87752.0 / 240);
    EXPECT_EQ(value("total", "current", "threeYear"), "407520");
    EXPECT_EQ(value("total", "future", "threeYear"), "262800");
    EXPECT_EQ(value("saving", "", "threeYear"), "144720");
    EXPECT_EQ(value("saving", "", "perProcedure"), "201");
    EXPECT_EQ(value("comparison", "", "breakEvenCasesPerMonth"), "");

    const auto price = [&](const char* title) { return find(records, "price", "current", title); };
    ASSERT_NE(price("Capital, \"new\" scopes"), nullptr);
    EXPECT_EQ((*price("Capital, \"new\" scopes"))[4], "edited");
    EXPECT_NE(price("line\nbreak"), nullptr);
    // Formula openings are defused; a title that reads as a number is left as it is.
    EXPECT_NE(price("'=HYPERLINK(\"http://x\")"), nullptr);
    EXPECT_NE(price("'@SUM(A1)"), nullptr);
    EXPECT_EQ(price("fetched, no weight"), nullptr);
    ASSERT_NE(price("-12"), nullptr);
    EXPECT_EQ((*price("-12"))[4], "catalogue");
    EXPECT_NE(find(records, "price", "future",
                   "VELMORA Reusable / Dodadir AZ / Future Usage / New Capital Cost Needed"),
              nullptr);
}

// German, French and Spanish spreadsheets split at ";" and read "," as the decimal mark;
// a title holding either still reads back whole.
TEST(ComparisonExportTest, CsvInALanguagesStyleReadsBackInItsColumns) {
    const struct {
        const char* language;
        CsvStyle style;
    } languages[] = {{"de", {';', ','}}, {"fr", {';', ','}}, {"es", {';', ','}},
                     {"en", {',', '.'}}, {"au", {',', '.'}}, {"", {',', '.'}}};
    for (const auto& [language, style] : languages)
        EXPECT_EQ(CsvStyle::forLanguage(language), style) << language;

    auto exported = workedExamples();
    exported.current->figures.prices.push_back({"Preis; mit Semikolon", 12.5, true, true});
    const Records records = parseCsv(exported.csv(CsvStyle::forLanguage("de")), ';');
    ASSERT_FALSE(records.empty());
    for (const auto& record : records)
        EXPECT_EQ(record.size(), 5u) << record[0];
    const auto* capital = find(records, "result", "current", "avgCapital");
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ((*capital)[3], "312,5");
    const auto* titled = find(records, "price", "current", "Preis; mit Semikolon");
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ((*titled)[3], "12,5");
    EXPECT_NE(find(records, "price", "current", "Capital, \"new\" scopes"), nullptr);
}

TEST(ComparisonExportTest, CsvCellsGuardFormulasButNotNumbers) {
    EXPECT_EQ(ComparisonExport::csvText("=1+1"), "'=1+1");
    EXPECT_EQ(ComparisonExport::csvText("+SUM(A1)"), "'+SUM(A1)");
    EXPECT_EQ(ComparisonExport::csvText("-A1"), "'-A1");
    EXPECT_EQ(ComparisonExport::csvText("@cmd"), "'@cmd");
    EXPECT_EQ(ComparisonExport::csvText("\tx"), "'\tx");
    EXPECT_EQ(ComparisonExport::csvText("-2.5"), "-2.5");
    EXPECT_EQ(ComparisonExport::csvText("+40"), "+40");
    EXPECT_EQ(ComparisonExport::csvText("=1,2"), "\"'=1,2\"");
    EXPECT_EQ(ComparisonExport::csvText("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(ComparisonExport::csvNumber(1.0 / 0.0), "");
}

TEST(ComparisonExportTest, JsonReadsBack) {
    auto exported = workedExamples();
    exported.breakEvenCasesPerMonth = 478.5;
    exported.current->cost.avgCapital = 1.0 / 0.0;
    const auto parsed = nlohmann::json::parse(exported.json().dump());
    EXPECT_EQ(parsed["currency"], "€");
    EXPECT_EQ(parsed["breakEvenCasesPerMonth"], 478.5);
    EXPECT_TRUE(parsed["current"]["avgCapital"].is_null());  // not finite
    EXPECT_TRUE(parsed["refused"].is_null());
    EXPECT_EQ(parsed["future"]["avgCapital"], 125);
    EXPECT_EQ(parsed["threeYearCurrent"], 407520);
    EXPECT_EQ(parsed["savings"]["perProcedure"], 201);
    EXPECT_NEAR(parsed["savings"]["percent"].get<double>(), 201.0 / 566 * 100, 1e-9);
    EXPECT_EQ(parsed["inputs"]["current"]["digitalQN"], "+40");
    EXPECT_EQ(parsed["inputs"]["future"]["noOfCases"], 20);
    EXPECT_FALSE(parsed["inputs"]["future"].contains("compititorReuseable"));
    ASSERT_EQ(parsed["prices"]["current"].size(), 5u);  // the one with no weight left out
    EXPECT_EQ(parsed["prices"]["current"][0]["title"], "Capital, \"new\" scopes");
    EXPECT_EQ(parsed["prices"]["current"][0]["source"], "edited");
    EXPECT_EQ(parsed["prices"]["future"][0]["value"], 60000);

    ComparisonExport nothing;
    const auto empty = nlohmann::json::parse(nothing.json().dump());
    EXPECT_TRUE(empty["current"].is_null());
    EXPECT_TRUE(empty["breakEvenCasesPerMonth"].is_null());
    EXPECT_TRUE(empty["savings"]["percent"].is_null());
}

// A scenario refused, not calculated or without a finite cost gives no saving, percent or
// break-even in any format, and the same reason in each.
struct MissingCase {
    const char* rule;
    std::function<void(ComparisonExport&)> change;
    const char* scenario;
    const char* reason;
};

const MissingCase missingCases[] = {
    {"RefusedSharesOfTheCurrent",
     [](ComparisonExport& out) {
         out.current.reset();
         out.currentRefused = ScenarioValidation::Refusal::shares;
     },
     "current", "shares"},
    {"RefusedCasesOfTheFuture",
     [](ComparisonExport& out) {
         out.future.reset();
         out.futureRefused = ScenarioValidation::Refusal::cases;
     },
     "future", "cases"},
    {"FutureNotCalculated", [](ComparisonExport& out) { out.future.reset(); }, "future",
     "notCalculated"},
    {"CurrentCostNotFinite", [](ComparisonExport& out) { out.current->cost.avgCPP = 0.0 / 0.0; },
     "current", "notFinite"},
};

class ComparisonExportMissingTest : public testing::TestWithParam<MissingCase> {};

TEST_P(ComparisonExportMissingTest, NoSavingButTheReason) {
    ComparisonExport out = workedExamples();
    GetParam().change(out);
    out.complete();
    EXPECT_FALSE(out.savings());
    EXPECT_FALSE(out.breakEvenSingleUsePrice);

    const auto parsed = nlohmann::json::parse(out.json().dump());
    for (const char* figure : {"threeYear", "perProcedure", "percent"})
        EXPECT_TRUE(parsed["savings"][figure].is_null()) << figure;
    EXPECT_TRUE(parsed["breakEvenSingleUsePrice"].is_null());
    EXPECT_EQ(parsed["refused"]["scenario"], GetParam().scenario);
    EXPECT_EQ(parsed["refused"]["reason"], GetParam().reason);

    const Records records = parseCsv(out.csv());
    EXPECT_NE(find(records, "refused", GetParam().scenario, GetParam().reason), nullptr);
    for (const auto& record : records) {
        EXPECT_NE(record[0], "saving");
        EXPECT_NE(record[0], "comparison");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComparisonExportMissingTest, testing::ValuesIn(missingCases),
                         [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
