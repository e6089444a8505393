#include "calculator/ReportAssumptions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "WorkedExampleFigures.h"
#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "platform/UserDefaults.h"
#include "session/LocalizationSystem.h"

namespace {

// The worked examples, both accepted, with the environmental view on or off.
ComparisonExport workedExamples(std::optional<EnvironmentSettings> environment) {
    ComparisonExport out;
    out.current = ComparisonExport::Scenario{WorkedExamples::currentFigures(), {}};
    out.future = ComparisonExport::Scenario{WorkedExamples::futureFigures(), {}};
    for (auto* scenario : {&out.current, &out.future})
        (*scenario)->cost = (*scenario)->figures.costPerMonth(20);
    out.comparison = {566, 365, 20};
    out.currency = "€";
    out.environment = environment;
    out.complete();
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// While the view is on, the page gives it a section of its own after the rest: the preset,
// each changed input with its value, each scenario's figures and the difference in the
// language's form, what the view counts and leaves out, and the study; and the model's own
// scope no longer says waste and carbon are left out. Off, the page is as it was.
TEST(ReportAssumptions, TheEnvironmentalViewIsSaidBesideTheModelsScopeWhileItIsOn) {
    UserDefaults defaults(TestSupport::home() / "assumptions.json");
    LocalizationSystem localization(defaults);
    localization.setLanguage("de");
    const TextLookup& text = localization.lookup();
    const FiguresText figures(text, "€", FiguresText::Outside::isolated);

    EnvironmentSettings settings =
        EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
    settings.gridFactor = 0.25;
    const auto off = ReportAssumptions::of(workedExamples(std::nullopt), figures, text);
    const auto on = ReportAssumptions::of(workedExamples(settings), figures, text);

    ASSERT_EQ(on.sections.size(), off.sections.size() + 1);
    const auto& scopeOff = off.sections.back().lines;
    const auto& scopeOn = on.sections[on.sections.size() - 2].lines;
    EXPECT_EQ(scopeOff.back(), text("PDF.Assumptions.Scope.NotCounted"));
    EXPECT_EQ(scopeOn.back(), text("PDF.Assumptions.Environment.NotCounted"));
    EXPECT_EQ(std::vector(scopeOn.begin(), scopeOn.end() - 1),
              std::vector(scopeOff.begin(), scopeOff.end() - 1));

    const auto& view = on.sections.back();
    EXPECT_EQ(view.title, "Umweltsicht");
    EXPECT_TRUE(has(view.lines, "Vorgabe: Thöne 2024"));
    EXPECT_TRUE(
        has(view.lines, "Gegenüber der Vorgabe geändert: Netzfaktor (kg CO2e pro kWh): 0,25"));
    EXPECT_TRUE(has(view.lines, text("Calculator.Environment.Boundary")));
    EXPECT_EQ(view.lines.back(), text("Calculator.Environment.Preset.Thone2024.Citation"));
    // Current: 40 % and 30 % of the maker's reusable scopes and 10 % of the competitor's at
    // 1.24, 20 % single use at 4.93; the future 80 % at 1.24 and 20 % at 4.93. The grid factor
    // counts nothing while no reprocessing energy is entered.
    const auto current = 0.8 * 1.24 + 0.2 * 4.93;
    EXPECT_TRUE(has(view.lines,
                    "CO2e pro Eingriff: " +
                        NumberWriter::withUnit(NumberWriter("de").decimal(current, 3), "kg CO2e")))
        << testing::PrintToString(view.lines);
    EXPECT_TRUE(has(view.lines, text("Calculator.Environment.Difference")));
}
