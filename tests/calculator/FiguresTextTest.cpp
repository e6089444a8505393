#include "calculator/FiguresText.h"

#include <gtest/gtest.h>

#include <vector>

#include "NamedCase.h"
#include "ProcessLocale.h"
#include "TestSupport.h"
#include "platform/UserDefaults.h"
#include "session/LocalizationSystem.h"

// The comparison's figure lines in each of the app's languages, whatever locale the desktop
// starts the app under (QApplication sets the process locale from LANG): the app's language
// alone decides how a figure reads.

struct FiguresLanguageCase {
    const char* rule;
    const char* language;
    // The saving, the extra cost, the three break-even lines, a sensitivity row and the
    // repair-interval note, in that order.
    std::vector<std::string> lines;
};

namespace {

class FiguresTextLanguages : public testing::TestWithParam<FiguresLanguageCase> {};

std::vector<std::string> figureLines(const TextLookup& lookup) {
    const FiguresText texts(lookup, "€");
    const ScenarioComparison::Savings saving{136080.9, 189.4, 33.44};
    const ScenarioComparison::Savings extraCost{-294480, -409, -72.3};
    ComparisonExport compared;
    compared.breakEvenCasesPerMonth = 1500000.0 / 3136;
    compared.breakEvenSingleUsePrice = 1852.8;
    compared.breakEvenProceduresPerRepair = 16.36;
    std::vector<std::string> lines{texts.threeYearSaving(saving), texts.threeYearSaving(extraCost)};
    for (const auto& line : texts.breakEvenLines(compared))
        lines.push_back(line);
    lines.push_back(texts.sensitivityRow({Sensitivity::Factor::mtr, -0.5, -1234.5}) + ": " +
                    texts.amount(-1234.5));
    lines.push_back(texts.mtrNote(2.5));
    return lines;
}

}  // namespace

TEST_P(FiguresTextLanguages, ReadTheSameUnderEveryDesktopLocale) {
    const FiguresLanguageCase& row = GetParam();
    UserDefaults defaults(TestSupport::home() / ("figures-" + std::string(row.rule) + ".json"));
    LocalizationSystem localization(defaults);
    localization.setLanguage(row.language);
    for (const char* desktop : desktopLocales) {
        SCOPED_TRACE(desktop);
        const ProcessLocale locale(desktop);
        ASSERT_TRUE(locale.installed()) << desktop << " is not installed: run scripts/setup";
        EXPECT_EQ(figureLines(localization.lookup()), row.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FiguresText, FiguresTextLanguages,
    testing::Values(
        FiguresLanguageCase{
            "English",
            "en",
            {"3-year saving: €136,080 (33.4\u00A0%)", "3-year extra cost: €294,480 (72.3\u00A0%)",
             "Break-even volume: 478.3\u00A0cases a month",
             "Break-even single-use price: €1,852.80",
             "Break-even repair interval (MTR): 16.4\u00A0procedures per repair",
             "Repair interval (MTR) \u221250\u00A0%: \u2212€1,234",
             "MTR of 2.5\u00A0procedures per repair is outside 5–200 (published "
             "series: about 8–29)"}},
        FiguresLanguageCase{
            "German",
            "de",
            {"Einsparung über 3 Jahre: €136.080 (33,4\u00A0%)",
             "Mehrkosten über 3 Jahre: €294.480 (72,3\u00A0%)",
             "Gleichstand bei: 478,3\u00A0Fällen im Monat",
             "Gleichstand beim Einwegendoskop-Preis: €1.852,80",
             "Gleichstand beim Reparaturintervall (MTR): 16,4\u00A0Eingriffe pro Reparatur",
             "Reparaturintervall (MTR) \u221250\u00A0%: \u2212€1.234",
             "MTR von 2,5\u00A0Eingriffen pro Reparatur liegt außerhalb von 5–200 "
             "(veröffentlichte Serien: etwa 8–29)"}},
        FiguresLanguageCase{
            "French",
            "fr",
            {"Économie sur 3 ans: €136\u202F080 (33,4\u00A0%)",
             "Surcoût sur 3 ans: €294\u202F480 (72,3\u00A0%)",
             "Volume d’équilibre: 478,3\u00A0cas par mois",
             "Prix d’équilibre de l’endoscope à usage unique: €1\u202F852,80",
             "Intervalle de réparation d’équilibre (MTR): 16,4\u00A0interventions par "
             "réparation",
             "Intervalle de réparation (MTR) \u221250\u00A0%: \u2212€1\u202F234",
             "Un MTR de 2,5\u00A0interventions par réparation est hors de 5–200 (séries "
             "publiées : environ 8–29)"}},
        FiguresLanguageCase{
            "Spanish",
            "es",
            {"Ahorro en 3 años: €136.080 (33,4\u00A0%)",
             "Coste adicional en 3 años: €294.480 (72,3\u00A0%)",
             "Volumen de equilibrio: 478,3\u00A0casos al mes",
             "Precio de equilibrio del endoscopio de un solo uso: €1852,80",
             "Intervalo de reparación de equilibrio (MTR): 16,4\u00A0procedimientos por "
             "reparación",
             "Intervalo de reparación (MTR) \u221250\u00A0%: \u2212€1234",
             "Un MTR de 2,5\u00A0procedimientos por reparación está fuera de 5–200 "
             "(series publicadas: unos 8–29)"}}),
    NamedCase{});
