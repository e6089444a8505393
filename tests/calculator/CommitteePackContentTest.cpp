#include "calculator/CommitteePackContent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "WorkedExampleFigures.h"
#include "platform/UserDefaults.h"
#include "session/LocalizationSystem.h"

namespace {

struct Texts {
    UserDefaults defaults{TestSupport::home() / "pack.json"};
    LocalizationSystem localization{defaults};
    explicit Texts(const char* language) { localization.setLanguage(language); }
    TextLookup text() { return localization.lookup(); }
};

// The worked examples at 20 cases a month; the future one left out when not `withFuture`.
ComparisonExport workedExamples(bool withFuture, bool lifeCycle = false) {
    ComparisonExport out;
    out.current = ComparisonExport::Scenario{WorkedExamples::currentFigures(), {}};
    out.current->figures.prices = {{"VELMORA Digital QN / Capital", 56000}};
    if (withFuture) out.future = ComparisonExport::Scenario{WorkedExamples::futureFigures(), {}};
    for (auto* scenario : {&out.current, &out.future}) {
        if (!*scenario) continue;
        (*scenario)->cost = (*scenario)->figures.costPerMonth(20);
        if (lifeCycle) (*scenario)->lifeCycle = LifeCycleSettings{};
    }
    out.comparison = {566, withFuture ? 365.0 : 0.0, 20};
    out.currency = "€";
    out.country = "France";
    out.complete();
    return out;
}

const CommitteePackContent::Section* section(const CommitteePackContent& pack,
                                             const std::string& title) {
    for (const auto& each : pack.sections)
        if (each.title == title) return &each;
    return nullptr;
}

const std::vector<std::string>* row(const CommitteePackContent::Section& section,
                                    const std::string& label) {
    for (const auto& each : section.table->rows)
        if (!each.empty() && each.front() == label) return &each;
    return nullptr;
}

}  // namespace

// Both scenarios calculated: the inputs as the language writes shares and counts, the five
// results, the costs per procedure and three-year totals the charts draw (each with its
// figures beneath), the saving lines, the tornado and the sensitivity, then the prices with
// their titles; an empty cover text is left out.
TEST(CommitteePackContent, SaysBothScenariosInTheLanguagesForm) {
    Texts texts("de");
    const TextLookup text = texts.text();
    const FiguresText figures(text, "€", FiguresText::Outside::isolated);
    const ComparisonExport compared = workedExamples(true);
    const auto pack = CommitteePackContent::of(compared, figures, text,
                                               {"2026-12-14", "", "a@b.example", "", ""});

    const std::vector<std::pair<std::string, std::string>> cover = {
        {"Land", "France"},
        {text("Calculator.Pack.Date"), "2026-12-14"},
        {"Währung", "€"},
        {text("Calculator.Pack.MadeBy"), "a@b.example"}};
    EXPECT_EQ(pack.cover, cover);

    const auto* inputs = section(pack, text("Calculator.Pack.Inputs"));
    ASSERT_TRUE(inputs && inputs->table);
    const auto* digital = row(*inputs, text("Edit.Input.Digital.QN"));
    ASSERT_TRUE(digital);
    const NumberWriter numbers("de");
    EXPECT_EQ((*digital)[1],
              numbers.percent(std::stod(compared.current->figures.inputs.digitalQN), 2));
    // The future mix has no competitor scopes.
    EXPECT_EQ((*row(*inputs, text("Edit.Input.Competitor")))[2], "\u2013");
    EXPECT_EQ(
        (*row(*inputs, text("Calcualtro.Service")))[2],
        text(compared.future->figures.inputs.serviceContract ? "Workbook.True" : "Workbook.False"));

    const auto* results = section(pack, text("Calculator.Pack.Results"));
    ASSERT_TRUE(results && results->table);
    EXPECT_EQ(*row(*results, text("Calculator.Cost.Per.Procedure")),
              (std::vector<std::string>{text("Calculator.Cost.Per.Procedure"), "€566", "€365"}));
    // 566 × 36 × 20 and 365 × 36 × 20, grouped as German groups.
    EXPECT_EQ((*row(*results, text("Calculator.3.Years.Savings")))[1], "€407.520");
    EXPECT_EQ((*row(*results, text("Calculator.3.Years.Savings")))[2], "€262.800");
    EXPECT_EQ(results->lines, figures.comparisonLines(compared));
    EXPECT_EQ(pack.summary, results->lines);

    const auto* threeYears = section(pack, text("Calculator.3.Years.Savings"));
    ASSERT_TRUE(threeYears && threeYears->chart && threeYears->table);
    EXPECT_EQ(threeYears->chart->bars.back().to, 262800);
    EXPECT_EQ(threeYears->table->rows.back().back(), "€262.800");

    const auto* tornado = section(pack, text(FiguresText::tornadoTitleKey));
    ASSERT_TRUE(tornado && tornado->chart && tornado->table);
    ASSERT_EQ(tornado->table->rows.size(), compared.tornado.size());
    EXPECT_EQ(tornado->table->rows.front()[1], figures.amount(compared.tornado.front().lower));
    EXPECT_EQ(tornado->chart->base, compared.exactSavingPerProcedure);

    const auto* sensitivity = section(pack, text(FiguresText::sensitivityTitleKey));
    ASSERT_TRUE(sensitivity && sensitivity->table);
    EXPECT_EQ(sensitivity->table->rows.size(), compared.sensitivity.size() + 1);

    const auto* prices =
        section(pack, text("PDF.Assumptions.Title") + ": " + text("Calculator.Current.Usage"));
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->lines, std::vector{figures.usedPrice(compared.current->figures.prices[0])});
    EXPECT_TRUE(section(pack, text(FiguresText::scopeTitleKey)));
}

// One scenario calculated: its column alone holds figures, the other a dash; without a
// saving there is no tornado or sensitivity, and the results say why there is no saving.
// With the life-cycle view on, its settings join the inputs.
TEST(CommitteePackContent, AScenarioNotCalculatedLeavesItsColumnEmpty) {
    Texts texts("en");
    const TextLookup text = texts.text();
    const FiguresText figures(text, "€", FiguresText::Outside::isolated);
    const ComparisonExport compared = workedExamples(false, true);
    const auto pack = CommitteePackContent::of(compared, figures, text, {});

    const auto* results = section(pack, text("Calculator.Pack.Results"));
    ASSERT_TRUE(results);
    for (const auto& cells : results->table->rows) {
        if (cells.front() == text("Calculator.Cost.Per.Procedure") ||
            cells.front() == text("Calculator.3.Years.Savings"))
            continue;  // the comparison's figures: 0 for the scenario not calculated
        EXPECT_EQ(cells[2], "\u2013") << cells.front();
    }
    EXPECT_EQ(results->lines, figures.comparisonLines(compared));
    EXPECT_FALSE(section(pack, text(FiguresText::tornadoTitleKey)));
    EXPECT_FALSE(section(pack, text(FiguresText::sensitivityTitleKey)));
    const auto* inputs = section(pack, text("Calculator.Pack.Inputs"));
    const auto* serviceLife = row(*inputs, text("Calculator.LifeCycle.ServiceLife"));
    ASSERT_TRUE(serviceLife);
    EXPECT_EQ((*serviceLife)[1], "3");
    EXPECT_EQ((*row(*inputs, text("Calculator.LifeCycle.ContractFee")))[1],
              text("Calculator.LifeCycle.ContractFee.NotEntered"));
}
