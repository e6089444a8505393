#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calculation/ComparisonExport.h"
#include "calculation/ModelScope.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/Sensitivity.h"
#include "calculation/UsedPrice.h"
#include "platform/NumberWriter.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"

// The comparison figures beyond the five results, as the calculator, the report and
// velmora-cli say them: savings (an extra cost said as such, never as a negative
// saving), the break-even volume, the rows of the sensitivity table and the plausibility
// notes, in the language in use. Texts only; no arithmetic of its own.
class FiguresText final {
public:
    static constexpr const char* threeYearSavingKey = TextKey::calculatorFiguresSavingThreeYears;
    static constexpr const char* threeYearExtraCostKey =
        TextKey::calculatorFiguresExtraCostThreeYears;
    static constexpr const char* perProcedureSavingKey =
        TextKey::calculatorFiguresSavingPerProcedure;
    static constexpr const char* perProcedureExtraCostKey =
        TextKey::calculatorFiguresExtraCostPerProcedure;
    static constexpr const char* breakEvenKey = TextKey::calculatorFiguresBreakEven;
    static constexpr const char* breakEvenValueKey = TextKey::calculatorFiguresBreakEvenValue;
    static constexpr const char* breakEvenNoneKey = TextKey::calculatorFiguresBreakEvenNone;
    static constexpr const char* breakEvenPriceKey = TextKey::calculatorFiguresBreakEvenPrice;
    static constexpr const char* breakEvenPriceNoneKey =
        TextKey::calculatorFiguresBreakEvenPriceNone;
    static constexpr const char* breakEvenMtrKey = TextKey::calculatorFiguresBreakEvenMTR;
    static constexpr const char* breakEvenMtrValueKey = TextKey::calculatorFiguresBreakEvenMTRValue;
    static constexpr const char* breakEvenMtrNoneKey = TextKey::calculatorFiguresBreakEvenMTRNone;
    static constexpr const char* noSavingKey = TextKey::calculatorFiguresNoSaving;
    static constexpr const char* notCalculatedKey = TextKey::calculatorFiguresNotCalculated;
    static constexpr const char* notFiniteKey = TextKey::calculatorFiguresNotFinite;
    static constexpr const char* tornadoTitleKey = TextKey::calculatorTornadoTitle;
    static constexpr const char* tornadoAxisKey = TextKey::calculatorTornadoAxis;
    static constexpr const char* scopeTitleKey = ModelScope::titleKey;
    static constexpr const char* sensitivityTitleKey = TextKey::calculatorSensitivityTitle;
    static constexpr const char* sensitivityMtrKey = TextKey::calculatorSensitivityMTR;
    static constexpr const char* sensitivityCasesKey = TextKey::calculatorSensitivityCases;
    static constexpr const char* sensitivityBaseKey = TextKey::calculatorSensitivityBase;
    static constexpr const char* readAsZeroKey = TextKey::calculatorNoteReadAsZero;
    static constexpr const char* mtrNoteKey = TextKey::calculatorNoteMTR;
    static constexpr const char* zeroPriceNoteKey = TextKey::calculatorNoteZeroPrice;
    static constexpr const char* unmatchedPriceKey = TextKey::calculatorNoteUnmatchedPrice;
    static constexpr const char* oldCatalogueNoteKey = TextKey::calculatorNoteOldCatalogue;
    static constexpr const char* editedKey = TextKey::pDFAssumptionsEdited;
    static constexpr const char* catalogueKey = TextKey::pDFAssumptionsCatalogue;

    // How a text from outside (a catalogue title, a date read from a report, what a person
    // typed) goes into these sentences: as it is (a terminal's writer escapes it first), or
    // isolated for a window or a page (UnicodeText::isolated), where it could otherwise
    // reorder the sentence around it.
    enum class Outside { asGiven, isolated };

    // Figures are written in the language in use when the texts are made.
    FiguresText(const TextLookup& texts, std::string currency, Outside outside = Outside::asGiven)
        : texts(texts),
          currency(std::move(currency)),
          numbers(texts.languageCode()),
          outsideText(outside) {}

    // "3-year saving: €144720 (35.5 %)"; "3-year extra cost: €…" when negative.
    std::string threeYearSaving(const ScenarioComparison::Savings& savings) const;
    std::string perProcedureSaving(const ScenarioComparison::Savings& savings) const;
    // "Break-even volume: 478.3 cases a month", or "…: none in 1–1,000 cases a month".
    std::string breakEven(std::optional<double> casesPerMonth) const;
    // The three break-even points of `compared`, each on a line of its own: the volume,
    // "Break-even single-use price: €1852.83" and "Break-even repair interval (MTR): 16.4
    // procedures per repair", or each one's "none".
    std::vector<std::string> breakEvenLines(const ComparisonExport& compared) const;
    // In place of the saving lines: "No saving: Current usage: The shares must add up to
    // 100 %." (the check's text, a scenario not calculated, or a cost that is no number).
    std::string noSaving(const ComparisonExport::Missing& missing) const;
    // The saving lines of `compared` (three-year, per procedure, the break-even points), or
    // the one line saying why there is none.
    std::vector<std::string> comparisonLines(const ComparisonExport& compared) const;
    // "Capital (Current)", "Cases per month": what a tornado bar moved.
    std::string tornadoLabel(const Sensitivity::Bar& bar) const;
    // What the model counts, how, and what it leaves out, a line each (ModelScope).
    // While the environmental view is on, waste and carbon are said to be counted there.
    std::vector<std::string> modelScope(bool environmentShown = false) const;
    // "Repair interval (MTR) −50 %".
    std::string sensitivityRow(const Sensitivity::Row& row) const;
    // The saving of a sensitivity row or the base, an extra cost with a minus sign.
    std::string amount(double value) const;

    // The life-cycle view of one scenario, a line each: its cost per procedure and the parts
    // it sums from, to the cent, then its yearly cost and three-year budget in whole units.
    std::vector<std::string> lifeCycleLines(const LifeCycleCost& cost) const;
    // Which view favours the proposal and by how much per procedure, from each view's saving
    // per procedure: the maker's in whole units as its figures show it, the life-cycle
    // view's to the cent.
    std::string lifeCycleFavours(double makersSaving, double lifeCycleSaving) const;
    // A scenario's life-cycle lines in `compared`, or the one line saying why it has none.
    std::vector<std::string> lifeCycleScenario(const ComparisonExport& compared,
                                               CalculationTab tab) const;
    // Which view favours the proposal, once the maker's figures have a saving and both
    // scenarios a life-cycle cost.
    std::optional<std::string> lifeCycleFavours(const ComparisonExport& compared) const;
    // The life-cycle view of `compared` while it is on: its title, each scenario's name with
    // its lines, and which view favours the proposal; nothing while it is off.
    std::vector<std::string> lifeCycleSection(const ComparisonExport& compared) const;

    // The environmental view's figures of one scenario (or a difference), a line each: carbon
    // and waste per procedure to the gram, per year and over three years to a tenth.
    std::vector<std::string> environmentFigures(const EnvironmentFootprint::Figures& figures) const;
    // The preset the view starts from, then each input changed from it with its value, a line
    // each ("Uses per life (Dodadir AZ): 100").
    std::vector<std::string> environmentInputs(const EnvironmentSettings& settings) const;
    // A scenario's environmental figures in `compared`, or the one line saying why it has none.
    std::vector<std::string> environmentScenario(const ComparisonExport& compared,
                                                 CalculationTab tab) const;
    // The environmental view of `compared` while it is on: its title, the preset and changed
    // inputs, each scenario's name with its figures, the difference, then what it counts and
    // leaves out; nothing while it is off.
    std::vector<std::string> environmentSection(const ComparisonExport& compared) const;

    // The comparison as JSON for a program, as velmora-cli and the screen's export write it:
    // the value's JSON (ComparisonExport::json), what the model counts ("modelScope") and the
    // plain reason beside each refused life-cycle or environmental view ("reason"); with the
    // environmental view, its preset's name, each changed input's name, the boundary
    // statement ("boundary") and where the waste comes from ("wasteNote").
    nlohmann::json json(const ComparisonExport& compared) const;

    std::string readAsZero(const std::string& caption, const std::string& suggestion) const;
    std::string mtrNote(double proceduresPerRepair) const;
    std::string zeroPriceNote(const std::string& title) const;
    // The words every face uses for a price whose catalogue lookup matched nothing,
    // then its title.
    std::string unmatchedPriceNote(const std::string& title) const;
    std::string oldCatalogueNote(const std::string& day) const;
    // "title: 50 (catalogue)": the value as it was multiplied, without the currency
    // (a repair interval is no amount); a price the catalogue has no entry for says so
    // in place of its origin.
    std::string usedPrice(const UsedPrice& price) const;

    // The writer of the figures above, in the app's language.
    const NumberWriter& writer() const { return numbers; }

    // A figure with at most `decimals` places and no trailing zeros ("478.3", "8"), the
    // same in every language and process locale: a decimal point, no grouping.
    static std::string decimal(double value, int decimals);
    // `format` with its "%@" replaced by `value`.
    static std::string filled(std::string format, const std::string& value);

private:
    std::string text(const char* key) const { return texts.text(key); }
    std::string outside(const std::string& text) const;
    std::string saving(const char* savingKey, const char* extraCostKey, double value,
                       const std::optional<double>& percent) const;

    // `format` with its "%@" replaced by `figure`, kept on one line with the unit after it.
    static std::string filledFigure(std::string format, const std::string& figure);

    const TextLookup texts;
    std::string currency;
    NumberWriter numbers;
    Outside outsideText;
};
