#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/ComparisonExport.h"
#include "calculation/EnvironmentDefaults.h"
#include "calculation/LifeCycleDefaults.h"
#include "calculation/ScenarioComparison.h"
#include "calculation/ScenarioCost.h"
#include "calculation/ScenarioRecord.h"
#include "calculation/Sensitivity.h"
#include "calculator/CommitteePackContent.h"
#include "calculator/EditPriceViewModel.h"
#include "calculator/FiguresText.h"
#include "calculator/ReopenedReport.h"
#include "calculator/ReportAssumptions.h"
#include "calculator/ScenarioRunner.h"
#include "platform/NotificationCenter.h"
#include "platform/Result.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "reports/ReportInputs.h"
#include "session/SelecctedCountryProtocol.h"

// The calculator screen beneath its widgets: the texts of both tabs' input fields, the
// shared cases per month, validation and the two scenario calculations, the five result
// texts of each tab, the comparison figures the charts draw, and the report form's
// figures. It draws nothing; the screen sets the field texts here as they are typed,
// ends editing before it calls an action, and turns the callbacks of `observer` into
// widget changes.
//
// Main thread only. Calculations deliver on the main queue and hold the view model
// weakly: a calculation that finishes after it has gone still writes its figures into
// the report form, and nothing else, so the report form must outlive the calculations
// (the application's one form does). Create it with create().
class CalculatorViewModel final : public std::enable_shared_from_this<CalculatorViewModel> {
public:
    // Posted by the price form's save.
    static constexpr const char* reCalculate = EditPriceViewModel::reCalculate;
    static constexpr const char* invalidEntryKey = TextKey::textFieldInvalidEntry;
    // When the catalogue was last downloaded, as the download writes it.
    static constexpr const char* lastUpdateKey = "lastUpdate";
    // Notes of a reopened report whose catalogue differs from today's.
    static constexpr const char* catalogueChangedKey =
        TextKey::calculatorNoteReopenedCatalogueChanged;
    static constexpr const char* priceChangedKey = TextKey::calculatorNoteReopenedPriceChanged;
    static constexpr const char* reportFigureKey = TextKey::calculatorNoteReopenedReportFigure;
    // The name an exported comparison is offered under, before its date.
    static constexpr const char* exportNameKey = TextKey::calculatorExportFileName;

    // The texts of the current tab's fields as typed, and its switch.
    struct CurrentFields {
        std::string digitalQN;
        std::string fiber;
        std::string velmoraStoreSingleUse;
        std::string compititorReuseable;
        std::string compititorSingleUse;
        std::string noOfCases;
        bool serviceContract = false;
    };

    struct FutureFields {
        std::string digitalQN;
        std::string fiber;
        std::string velmoraStoreSingleUse;
        std::string noOfCases;  // shows noOfcasesPerMonth; the calculation reads that
        bool serviceContract = false;
    };

    // One tab's result labels, each the currency text and a whole number.
    struct ResultTexts {
        std::string avgCPP;
        std::string capital;
        std::string cleaningCost;
        std::string service;
        std::string singleUse;

        bool operator==(const ResultTexts&) const = default;
    };

    // What the screen follows; each is called on the main thread and may be empty.
    struct Observer {
        // Both case fields now show noOfcasesPerMonth.
        std::function<void()> casesChanged;
        // A tab's five result texts changed, and canUserEditPrice with them.
        std::function<void(CalculationTab)> resultChanged;
        // After every calculate action of either tab, refused ones included: the two
        // bars of each chart come from these.
        std::function<void(double currentCPP, double futureCPP, std::int64_t noOfcasesPerMonth)>
            onChartsChanged;
        // A refused calculation: the localised "TextField.Invalid.Entry".
        std::function<void(const std::string& text)> showToast;
        // Every field text and both switches were set here (a report reopened): the
        // screen shows them all again.
        std::function<void()> fieldsChanged;
    };

    static std::shared_ptr<CalculatorViewModel> create(
        std::shared_ptr<ScenarioRunner> runner, std::shared_ptr<SelecctedCountryProtocol> country,
        UserDefaults& userDefaults, NotificationCenter& notificationCenter, ReportForm& reportForm,
        const TextLookup& lookup);
    ~CalculatorViewModel();
    CalculatorViewModel(const CalculatorViewModel&) = delete;
    CalculatorViewModel& operator=(const CalculatorViewModel&) = delete;

    bool canUserEditPrice = false;
    CalculationTab selectedCalculationTab = CalculationTab::current;
    double currentCPP = 0;
    double futureCPP = 0;
    std::int64_t noOfcasesPerMonth = 0;
    std::string currencySymbol;

    CurrentFields currentFields;
    FutureFields futureFields;
    ResultTexts currentResult;
    ResultTexts futureResult;
    // The same results as a screen reader says them ("566 euros"), in the texts' language.
    ResultTexts currentSpoken;
    ResultTexts futureSpoken;
    Observer observer;

    // A saved report to open once the screen has loaded (reopen).
    std::optional<ReportInputs> reportToReopen;

    // Screen loaded: removes both stored price forms, resets the report form, selects
    // the current tab and starts answering "ReCalculate"; then reopens reportToReopen.
    void viewDidLoad();
    // A saved report's inputs back into both tabs: shares, cases, switches and each
    // tab's stored price form (none when the report had none), then both tabs
    // calculated. Until another report is reopened, the notes of a tab whose catalogue
    // prices differ from the report's (ReopenedReport) say so, name each price changed and
    // give the report's cost per procedure beside today's.
    void reopen(const ReportInputs& report);
    const std::optional<ReopenedReport>& reopenedReport() const { return reopened; }
    // What a report saved now is calculated from: both tabs' last finished runs with
    // their prices and stored price forms, the catalogue's "lastUpdate", the country,
    // the language and this program's version.
    ReportInputs reportInputs() const;
    // Screen about to appear: reads currencySymbol from the selected country (empty
    // without one).
    void viewWillAppear();

    void currentButtonPressed() { selectedCalculationTab = CalculationTab::current; }
    void futureButtonPressed() { selectedCalculationTab = CalculationTab::future; }
    // The tab button's image: "current_" or "future_", the language code, then
    // "_selected" or "_notSelected" as the tab is selected or not; fallback is the
    // same with "en", for when no image has the first name.
    std::string tabImageName(CalculationTab button) const;
    std::string tabImageFallbackName(CalculationTab button) const;

    // Either tab's + and - buttons, and the end of editing either case field (the
    // field's text as a decimal integer, invalid: 0). Subtracting stops at 0.
    void addCaseButtonPressed();
    void subCaseButtonPressed();
    void caseFieldDidEndEditing(const std::string& text);

    // Validates the tab's fields and starts its calculation, or refuses: the tab's
    // figure and texts become 0, the toast is shown and the price form turns
    // read-only. The current tab reads its own case field's text; the future tab
    // reads noOfcasesPerMonth.
    void currentCalculateButtonPressed();
    void futureCalculateButtonPressed();
    void calculateButtonPressed(CalculationTab tab);

    // "ReCalculate": the current tab's calculate action when a current form is stored,
    // then the future tab's when a future form is stored.
    void methodOfReceivedNotificationWithNotification();

    // Both costs per procedure and the cases per month as the charts draw them: from the
    // last records, the cases those of the later one.
    const ScenarioComparison& comparison() const { return value->comparison; }

    // The last calculate action of each tab that has ended (finished or refused); none
    // before one. Every figure, text and file of the comparison is written from these two.
    const std::optional<ScenarioRecord>& record(CalculationTab tab) const {
        return tab == CalculationTab::current ? currentRecord : futureRecord;
    }
    // The tab's last finished calculation with the figures it multiplied; none before one,
    // or once the tab's calculate action has been refused.
    const std::optional<ComparisonExport::Scenario>& run(CalculationTab tab) const;

    // The one comparison value every face writes: made from the two last records when a
    // calculate action of either tab ends (finished or refused) and when the life-cycle view's
    // settings change, then only read.
    const ComparisonExport& comparisonExport() const { return *value; }
    // How many comparison values have been made so far: one per calculate action.
    std::uint64_t comparisonsMade() const { return valuesMade; }
    // The comparison as a file of `format`: the CSV, the JSON, or the workbook (with the
    // catalogue's date and the texts in use); the error says why it could not be made.
    enum class ExportFormat { csv, json, workbook };
    Result<std::string, std::string> exportedComparison(ExportFormat format) const;
    // Where the save dialog for `format` opens (ExportFolder) and the name it offers: the
    // comparison's name in the language in use with today's date ("Velmora Vergleich
    // 2026-12-13.xlsx"); and its filter.
    std::filesystem::path exportLocation(ExportFormat format) const;
    static std::string exportFilter(ExportFormat format);
    // The comparison written to `path` whole or not at all; the error says why not. The
    // next export's dialog opens in its folder.
    Result<void, std::string> exportComparison(ExportFormat format, const std::string& path) const;
    // The localised outcome of an export for the transient message, with the reason of a
    // failure (a refused comparison says why, as its saving line does).
    std::string exportOutcome(const Result<void, std::string>& written) const;
    // The committee pack's texts: the comparison value with a cover of today's date, the
    // catalogue's date and, when the report form knows them, who made it and the report's
    // name and notes.
    CommitteePackContent committeePack() const;
    // Where the pack's save dialog opens (ExportFolder) and the name it offers.
    std::filesystem::path committeePackLocation() const;
    // The pack's pages `pdf` written to `path` with the report's inputs embedded
    // (reportInputs), whole or not at all, so that it reopens as a report does; the error
    // says why not.
    Result<void, std::string> saveCommitteePack(std::string_view pdf,
                                                const std::string& path) const;
    std::string committeePackOutcome(const Result<void, std::string>& written) const;
    // The figure texts in the language and currency in use.
    FiguresText figuresText() const {
        return FiguresText(lookup, currencySymbol, FiguresText::Outside::isolated);
    }
    // Notes beside the tab's inputs: texts read as 0 only because of separators or
    // blanks, and from its last result an implausible MTR or a price of 0 used; on
    // either tab, a catalogue older than 30 days. They never change a figure.
    std::vector<std::string> inputNotes(CalculationTab tab) const;
    // The life-cycle view beside the maker's figures: whether it is on (off until it is
    // turned on) and each tab's settings, kept in the user defaults (LifeCycleDefaults):
    // those entered, else three years, no contract fee entered, no equipment and the discount
    // rate of the other tab, one rate serving both. While it is
    // on, comparisonExport() and a report saved carry the settings, and its figures come
    // from there; it changes none of the maker's figures.
    bool lifeCycleEnabled() const { return lifeCycleDefaults.enabled(); }
    void setLifeCycleEnabled(bool on);
    LifeCycleSettings lifeCycleSettings(CalculationTab tab) const;
    void setLifeCycleSettings(CalculationTab tab, const LifeCycleSettings& settings);

    // The environmental view beside the cost, independent of the life-cycle view: whether it is
    // on (off until it is turned on) and its settings (a preset's, or as edited), kept in the
    // user defaults (EnvironmentDefaults). While it is on, comparisonExport() and a report saved
    // carry the settings and its figures; it changes none of the maker's figures.
    bool environmentEnabled() const { return environmentDefaults.enabled(); }
    void setEnvironmentEnabled(bool on);
    EnvironmentSettings environmentSettings() const { return environmentDefaults.settings(); }
    void setEnvironmentSettings(const EnvironmentSettings& settings);

    // What the report's assumptions page says, from the two last records.
    ReportAssumptions assumptions() const {
        return ReportAssumptions::of(comparisonExport(), figuresText(), lookup);
    }
    // The report's pages after the first: what was compared (ComparedInputs) and, with
    // `assumptionsPage`, the assumptions after it, their prices said once, among what was
    // compared.
    ReportAssumptions reportPages(bool assumptionsPage) const;

    // What the screen draws its texts and chart labels from: the same country and
    // string table as the figures.
    const TextLookup& texts() const { return lookup; }
    const std::shared_ptr<SelecctedCountryProtocol>& selectedCountry() const { return country; }

private:
    CalculatorViewModel(std::shared_ptr<ScenarioRunner> runner,
                        std::shared_ptr<SelecctedCountryProtocol> country,
                        UserDefaults& userDefaults, NotificationCenter& notificationCenter,
                        ReportForm& reportForm, const TextLookup& lookup);
    void showCases();
    void reopenedNotes(CalculationTab tab, std::vector<std::string>& notes) const;
    void show(CalculationTab tab, const ScenarioCost& cost);
    void refuse(ScenarioRecord record);
    void calculationFinished(ScenarioRecord record);
    // Makes the comparison value anew from the two last records and writes what follows from
    // it: the comparison figures, the report form and the charts.
    void madeAnew();
    std::uint64_t& runsOf(CalculationTab tab);

    std::shared_ptr<ScenarioRunner> runner;
    std::shared_ptr<SelecctedCountryProtocol> country;
    UserDefaults& userDefaults;
    NotificationCenter& notificationCenter;
    ReportForm& reportForm;
    TextLookup lookup;
    std::optional<NotificationCenter::Token> reCalculateToken;
    // Calculate actions so far, per tab: only the latest one may change the screen,
    // so a slow result never overwrites a later one or a later refusal.
    std::uint64_t currentRuns = 0;
    std::uint64_t futureRuns = 0;
    // Calculate actions of both tabs so far: the order of the records.
    std::uint64_t actions = 0;
    std::optional<ScenarioRecord> currentRecord;
    std::optional<ScenarioRecord> futureRecord;
    std::shared_ptr<const ComparisonExport> value = std::make_shared<ComparisonExport>();
    std::uint64_t valuesMade = 0;
    // The case text as last confirmed, for its note after the fields show its count.
    std::string casesTyped;
    std::optional<ReopenedReport> reopened;
    LifeCycleDefaults lifeCycleDefaults;
    EnvironmentDefaults environmentDefaults;
};
