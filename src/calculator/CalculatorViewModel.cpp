#include "calculator/CalculatorViewModel.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "calculation/BreakEven.h"
#include "calculation/LifeCycleInputs.h"
#include "calculation/PlausibilityCheck.h"
#include "calculation/ScenarioValidation.h"
#include "calculation/UserEditedPriceInput.h"
#include "calculator/AmountText.h"
#include "calculator/CharstsViewModel.h"
#include "calculator/ComparedInputs.h"
#include "platform/AtomicFile.h"
#include "platform/Configuration.h"
#include "platform/DateText.h"
#include "platform/MainQueue.h"
#include "platform/NumberText.h"
#include "platform/TextKey.h"
#include "platform/UnicodeText.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ExportFolder.h"
#include "reports/ReportFigures.h"
#include "reports/ReportInputsFile.h"

namespace {

const char* tabName(CalculationTab tab) {
    return tab == CalculationTab::current ? "current_" : "future_";
}

}  // namespace

std::shared_ptr<CalculatorViewModel> CalculatorViewModel::create(
    std::shared_ptr<ScenarioRunner> runner, std::shared_ptr<SelecctedCountryProtocol> country,
    UserDefaults& userDefaults, NotificationCenter& notificationCenter, ReportForm& reportForm,
    const TextLookup& lookup) {
    return std::shared_ptr<CalculatorViewModel>(
        new CalculatorViewModel(std::move(runner), std::move(country), userDefaults,
                                notificationCenter, reportForm, lookup));
}

CalculatorViewModel::CalculatorViewModel(std::shared_ptr<ScenarioRunner> runner,
                                         std::shared_ptr<SelecctedCountryProtocol> country,
                                         UserDefaults& userDefaults,
                                         NotificationCenter& notificationCenter,
                                         ReportForm& reportForm, const TextLookup& lookup)
    : runner(std::move(runner)),
      country(std::move(country)),
      userDefaults(userDefaults),
      notificationCenter(notificationCenter),
      reportForm(reportForm),
      lookup(lookup),
      lifeCycleDefaults(userDefaults),
      environmentDefaults(userDefaults) {}

CalculatorViewModel::~CalculatorViewModel() {
    if (reCalculateToken) notificationCenter.removeObserver(*reCalculateToken);
}

void CalculatorViewModel::viewDidLoad() {
    // Edited prices last for one visit of the calculator.
    UserEditedPriceInput edited(userDefaults);
    edited.setCurrentEditedPrice(std::nullopt);
    edited.setFutureEditedPrice(std::nullopt);
    reportForm.reset();
    currentButtonPressed();
    if (reCalculateToken) return;
    std::weak_ptr<CalculatorViewModel> weak = weak_from_this();
    // The notification may be posted on any thread; the answer runs on the main queue.
    reCalculateToken = notificationCenter.addObserver(reCalculate, [weak](const Notification&) {
        MainQueue::post([weak] {
            if (auto self = weak.lock()) self->methodOfReceivedNotificationWithNotification();
        });
    });
    if (reportToReopen) reopen(*std::exchange(reportToReopen, std::nullopt));
}

void CalculatorViewModel::reopen(const ReportInputs& report) {
    reopened.emplace(report);
    UserEditedPriceInput edited(userDefaults);
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        edited.setEditedPrice(tab, report.editedPrice(tab));
        // A report saved with the life-cycle view on opens with it on, as it was set.
        const auto& scenario = report.scenario(tab);
        if (scenario && scenario->lifeCycle) {
            lifeCycleDefaults.setEnabled(true);
            lifeCycleDefaults.setSettings(tab, *scenario->lifeCycle);
        }
    }
    // Likewise the environmental view, with the report's settings.
    if (report.environment) {
        environmentDefaults.setEnabled(true);
        environmentDefaults.setSettings(*report.environment);
    }
    if (const auto& current = report.current) {
        const ScenarioInputs& in = current->inputs;
        currentFields = {in.digitalQN,
                         in.fiber,
                         in.velmoraStoreSingleUse,
                         in.compititorReuseable,
                         in.compititorSingleUse,
                         std::to_string(in.noOfCases),
                         in.serviceContract};
        noOfcasesPerMonth = in.noOfCases;
    }
    if (const auto& future = report.future) {
        const ScenarioInputs& in = future->inputs;
        futureFields = {in.digitalQN, in.fiber, in.velmoraStoreSingleUse, "", in.serviceContract};
        noOfcasesPerMonth = in.noOfCases;
    }
    futureFields.noOfCases = std::to_string(noOfcasesPerMonth);
    if (!report.current) currentFields.noOfCases = futureFields.noOfCases;
    if (observer.fieldsChanged) observer.fieldsChanged();
    if (report.current) currentCalculateButtonPressed();
    if (report.future) futureCalculateButtonPressed();
}

ReportInputs CalculatorViewModel::reportInputs() const {
    ReportInputs inputs = ReportInputs::of(comparisonExport());
    inputs.appVersion = Configuration::version();
    if (const auto selected = country->countryModel()) {
        inputs.countryName = selected->name;
        inputs.countryCode = selected->countryCode;
        inputs.currency = selected->currency;
    }
    inputs.language = lookup.languageCode();
    inputs.lastUpdate = userDefaults.string(lastUpdateKey).value_or("");
    return inputs;
}

void CalculatorViewModel::reopenedNotes(CalculationTab tab, std::vector<std::string>& notes) const {
    const auto& made = run(tab);
    if (!reopened || !made) return;
    const auto& scenario = reopened->inputs().scenario(tab);
    if (!scenario) return;
    const auto changes = reopened->changedPrices(tab, made->figures.prices);
    if (changes.empty()) return;
    // The report's texts came from outside: none reorders the note around it.
    const std::string reportDay = reopened->inputs().lastUpdate.empty()
                                      ? "-"
                                      : UnicodeText::isolated(reopened->inputs().lastUpdate);
    notes.push_back(FiguresText::filled(lookup.text(catalogueChangedKey), reportDay));
    for (const auto& change : changes) {
        notes.push_back(FiguresText::filled(
            lookup.text(priceChangedKey), UnicodeText::isolated(change.title) + ": " +
                                              FiguresText::decimal(change.inReport, 2) +
                                              " \u2192 " + FiguresText::decimal(change.today, 2)));
    }
    notes.push_back(FiguresText::filled(
        lookup.text(reportFigureKey), AmountText::shown(currencySymbol, scenario->results.avgCPP)));
}

void CalculatorViewModel::viewWillAppear() {
    const auto selected = country->countryModel();
    // The service's text, beside the app's figures on the screen and the report's page.
    currencySymbol = selected ? UnicodeText::isolated(selected->currency) : "";
}

std::string CalculatorViewModel::tabImageName(CalculationTab button) const {
    return tabName(button) + lookup.languageCode() +
           (button == selectedCalculationTab ? "_selected" : "_notSelected");
}

std::string CalculatorViewModel::tabImageFallbackName(CalculationTab button) const {
    return std::string(tabName(button)) + "en" +
           (button == selectedCalculationTab ? "_selected" : "_notSelected");
}

void CalculatorViewModel::addCaseButtonPressed() {
    if (noOfcasesPerMonth < std::numeric_limits<std::int64_t>::max()) ++noOfcasesPerMonth;
    showCases();
}

void CalculatorViewModel::subCaseButtonPressed() {
    if (noOfcasesPerMonth >= 1) --noOfcasesPerMonth;
    showCases();
}

void CalculatorViewModel::caseFieldDidEndEditing(const std::string& text) {
    casesTyped = text;
    noOfcasesPerMonth = NumberText::integerOrZero(text);
    showCases();
}

void CalculatorViewModel::showCases() {
    currentFields.noOfCases = futureFields.noOfCases = std::to_string(noOfcasesPerMonth);
    if (observer.casesChanged) observer.casesChanged();
}

std::uint64_t& CalculatorViewModel::runsOf(CalculationTab tab) {
    return tab == CalculationTab::current ? currentRuns : futureRuns;
}

void CalculatorViewModel::currentCalculateButtonPressed() {
    calculateButtonPressed(CalculationTab::current);
}

void CalculatorViewModel::futureCalculateButtonPressed() {
    calculateButtonPressed(CalculationTab::future);
}

void CalculatorViewModel::calculateButtonPressed(CalculationTab tab) {
    const std::uint64_t run = ++runsOf(tab);
    ScenarioRecord record;
    record.tab = tab;
    record.sequence = ++actions;
    record.casesPerMonth = noOfcasesPerMonth;
    if (tab == CalculationTab::current) {
        const auto& f = currentFields;
        record.inputs = {f.digitalQN,           f.fiber,
                         f.compititorReuseable, f.velmoraStoreSingleUse,
                         f.compititorSingleUse, NumberText::integerOrZero(f.noOfCases),
                         f.serviceContract};
    } else {
        const auto& f = futureFields;
        record.inputs = {f.digitalQN,       f.fiber,          "", f.velmoraStoreSingleUse, "",
                         noOfcasesPerMonth, f.serviceContract};
    }
    record.refused = ScenarioValidation::refusal(tab, record.inputs);
    if (record.refused) {
        refuse(std::move(record));
        return;
    }
    std::weak_ptr<CalculatorViewModel> weak = weak_from_this();
    ReportForm& form = reportForm;
    const ScenarioInputs inputs = record.inputs;
    runner->calculate(tab, inputs,
                      [weak, &form, record = std::move(record), run](
                          ScenarioCost cost, ScenarioFigures figures) mutable {
                          auto self = weak.lock();
                          if (self && self->runsOf(record.tab) != run) return;
                          record.run = ComparisonExport::Scenario{std::move(figures), cost};
                          if (self) {
                              self->calculationFinished(std::move(record));
                              return;
                          }
                          // The screen has gone: only the report form hears of the run, its
                          // switch taken as on, as no screen shows it any more.
                          const bool isCurrent = record.tab == CalculationTab::current;
                          record.inputs.serviceContract = true;
                          form.write([&](SyncPDF& pdf) {
                              ReportFigures::write(
                                  pdf, isCurrent ? std::optional(record) : std::nullopt,
                                  isCurrent ? std::nullopt : std::optional(record), record);
                          });
                      });
}

void CalculatorViewModel::calculationFinished(ScenarioRecord record) {
    const CalculationTab tab = record.tab;
    const ScenarioCost cost = record.run->cost;
    (tab == CalculationTab::current ? currentRecord : futureRecord) = std::move(record);
    madeAnew();
    show(tab, cost);
    canUserEditPrice = true;
    if (observer.resultChanged) observer.resultChanged(tab);
}

void CalculatorViewModel::refuse(ScenarioRecord record) {
    const CalculationTab tab = record.tab;
    (tab == CalculationTab::current ? currentRecord : futureRecord) = std::move(record);
    madeAnew();
    show(tab, ScenarioCost{});
    canUserEditPrice = false;
    if (observer.showToast) observer.showToast(lookup.text(invalidEntryKey));
    if (observer.resultChanged) observer.resultChanged(tab);
}

void CalculatorViewModel::madeAnew() {
    ScenarioRecord::Setting setting{currencySymbol};
    if (const auto selected = country->countryModel()) setting.country = selected->name;
    if (lifeCycleEnabled()) {
        setting.currentLifeCycle = lifeCycleSettings(CalculationTab::current);
        setting.futureLifeCycle = lifeCycleSettings(CalculationTab::future);
    }
    if (environmentEnabled()) setting.environment = environmentSettings();
    value = std::make_shared<const ComparisonExport>(
        ScenarioRecord::compared(currentRecord, futureRecord, std::move(setting)));
    ++valuesMade;
    currentCPP = value->comparison.currentCPP;
    futureCPP = value->comparison.futureCPP;
    // The upload's figures are the comparison's: a refused scenario's are 0, as its report's.
    const ScenarioRecord* last = nullptr;
    for (const auto* record : {&currentRecord, &futureRecord}) {
        if (*record && (!last || (*record)->sequence > last->sequence)) last = &**record;
    }
    if (last) {
        reportForm.write(
            [&](SyncPDF& pdf) { ReportFigures::write(pdf, currentRecord, futureRecord, *last); });
    }
    if (observer.onChartsChanged) {
        observer.onChartsChanged(value->comparison.currentCPP, value->comparison.futureCPP,
                                 value->comparison.noOfcasesPerMonth);
    }
}

const std::optional<ComparisonExport::Scenario>& CalculatorViewModel::run(
    CalculationTab tab) const {
    static const std::optional<ComparisonExport::Scenario> none;
    const auto& made = record(tab);
    return made ? made->run : none;
}

void CalculatorViewModel::show(CalculationTab tab, const ScenarioCost& cost) {
    auto& texts = tab == CalculationTab::current ? currentResult : futureResult;
    texts.avgCPP = AmountText::shown(currencySymbol, cost.avgCPP);
    texts.capital = AmountText::shown(currencySymbol, cost.avgCapital);
    texts.cleaningCost = AmountText::shown(currencySymbol, cost.avgCleaningCost);
    texts.service = AmountText::shown(currencySymbol, cost.avgServiceCost);
    texts.singleUse = AmountText::shown(currencySymbol, cost.avgSingleUse);
    auto& spoken = tab == CalculationTab::current ? currentSpoken : futureSpoken;
    const std::string language = lookup.languageCode();
    const auto say = [this, &language](double value) {
        return AmountText::spoken(currencySymbol, value, language);
    };
    spoken = {say(cost.avgCPP), say(cost.avgCapital), say(cost.avgCleaningCost),
              say(cost.avgServiceCost), say(cost.avgSingleUse)};
}

void CalculatorViewModel::methodOfReceivedNotificationWithNotification() {
    UserEditedPriceInput edited(userDefaults);
    if (edited.currentEditedPrice()) currentCalculateButtonPressed();
    if (edited.futureEditedPrice()) futureCalculateButtonPressed();
}

void CalculatorViewModel::setLifeCycleEnabled(bool on) {
    lifeCycleDefaults.setEnabled(on);
    madeAnew();
}

void CalculatorViewModel::setLifeCycleSettings(CalculationTab tab,
                                               const LifeCycleSettings& settings) {
    lifeCycleDefaults.setSettings(tab, settings);
    madeAnew();
}

void CalculatorViewModel::setEnvironmentEnabled(bool on) {
    environmentDefaults.setEnabled(on);
    madeAnew();
}

void CalculatorViewModel::setEnvironmentSettings(const EnvironmentSettings& settings) {
    environmentDefaults.setSettings(settings);
    madeAnew();
}

LifeCycleSettings CalculatorViewModel::lifeCycleSettings(CalculationTab tab) const {
    if (auto entered = lifeCycleDefaults.settings(tab)) return *entered;
    LifeCycleSettings settings;
    const CalculationTab other =
        tab == CalculationTab::current ? CalculationTab::future : CalculationTab::current;
    if (const auto shared = lifeCycleDefaults.settings(other))
        settings.discountRatePercent = shared->discountRatePercent;
    return settings;
}

Result<std::string, std::string> CalculatorViewModel::exportedComparison(
    ExportFormat format) const {
    const ComparisonExport& comparison = comparisonExport();
    // The workbook refuses a cost that is no finite number (ComparisonWorkbook): said here in
    // the words the saving line uses.
    const auto missing = comparison.missing();
    if (format == ExportFormat::workbook && missing &&
        missing->why == ComparisonExport::Gap::notFinite) {
        return Failure{figuresText().noSaving(*missing)};
    }
    switch (format) {
        case ExportFormat::csv:
            return comparison.csv();
        case ExportFormat::json:
            return figuresText().json(comparison).dump(2) + "\n";
        case ExportFormat::workbook:
            break;
    }
    return ComparisonWorkbook(comparison, userDefaults.string(lastUpdateKey).value_or(""), lookup)
        .bytes();
}

std::filesystem::path CalculatorViewModel::exportLocation(ExportFormat format) const {
    const char* extension = ".xlsx";
    if (format == ExportFormat::csv) extension = ".csv";
    if (format == ExportFormat::json) extension = ".json";
    return ExportFolder(userDefaults).folder() /
           ExportFolder::datedName(lookup.text(exportNameKey), extension);
}

std::string CalculatorViewModel::exportFilter(ExportFormat format) {
    switch (format) {
        case ExportFormat::csv:
            return "CSV (*.csv)";
        case ExportFormat::json:
            return "JSON (*.json)";
        case ExportFormat::workbook:
            break;
    }
    return "Excel (*.xlsx)";
}

Result<void, std::string> CalculatorViewModel::exportComparison(ExportFormat format,
                                                                const std::string& path) const {
    auto bytes = exportedComparison(format);
    if (!bytes) return Failure{bytes.error()};
    auto written = AtomicFile::replaceRegular(path, *bytes, 0644);
    if (written) ExportFolder(userDefaults).used(path);
    return written;
}

std::string CalculatorViewModel::exportOutcome(const Result<void, std::string>& written) const {
    if (written) return lookup.text(TextKey::calculatorExportSaved);
    return lookup.text(TextKey::calculatorExportFailed) + " " + written.error();
}

std::vector<std::string> CalculatorViewModel::inputNotes(CalculationTab tab) const {
    const FiguresText texts = figuresText();
    std::vector<std::string> notes;
    const bool current = tab == CalculationTab::current;
    const std::pair<const char*, const std::string*> fields[] = {
        {TextKey::editInputDigitalQN, current ? &currentFields.digitalQN : &futureFields.digitalQN},
        {TextKey::editInputFiberZ4S, current ? &currentFields.fiber : &futureFields.fiber},
        {TextKey::editInputSingleUseVelmora,
         current ? &currentFields.velmoraStoreSingleUse : &futureFields.velmoraStoreSingleUse},
        {TextKey::editInputCompetitor, current ? &currentFields.compititorReuseable : nullptr},
        {TextKey::editInputSingleUseCompetitor,
         current ? &currentFields.compititorSingleUse : nullptr},
        {CharstsViewModel::casesPerMonthKey,
         current ? &currentFields.noOfCases : &futureFields.noOfCases},
        // The case fields show the count once editing ends, 0 for such a text: the note
        // stays while that 0 does.
        {CharstsViewModel::casesPerMonthKey, noOfcasesPerMonth == 0 ? &casesTyped : nullptr},
    };
    for (const auto& [caption, text] : fields) {
        if (!text) continue;
        if (const auto suggestion = PlausibilityCheck::readAsZero(*text)) {
            std::string note = texts.readAsZero(lookup.text(caption), *suggestion);
            if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
        }
    }
    if (const auto& made = run(tab)) {
        const ScenarioFigures& figures = made->figures;
        const std::string* shares[] = {&figures.inputs.digitalQN, &figures.inputs.fiber};
        for (size_t scope = 0; scope < 2; ++scope) {
            if (NumberText::decimalOrZero(*shares[scope]) != 0 &&
                !PlausibilityCheck::isMtrPlausible(figures.mtr[scope])) {
                notes.push_back(texts.mtrNote(figures.mtr[scope]));
            }
        }
        for (const auto& price : figures.prices) {
            if (!price.used) continue;
            if (!price.matched) {
                notes.push_back(texts.unmatchedPriceNote(price.title));
            } else if (price.value == 0) {
                notes.push_back(texts.zeroPriceNote(price.title));
            }
        }
    }
    if (const auto lastUpdate = userDefaults.string(lastUpdateKey)) {
        if (const auto day = PlausibilityCheck::staleCatalogueDay(*lastUpdate)) {
            notes.push_back(texts.oldCatalogueNote(*day));
        }
    }
    reopenedNotes(tab, notes);
    return notes;
}

CommitteePackContent CalculatorViewModel::committeePack() const {
    const SyncPDF form = reportForm.read();
    const CommitteePackContent::Cover cover{DateText::now("yyyy-MM-dd"),
                                            userDefaults.string(lastUpdateKey).value_or(""),
                                            form.user_email, form.pdf_name, form.pdf_description};
    return CommitteePackContent::of(comparisonExport(), figuresText(), lookup, cover);
}

std::filesystem::path CalculatorViewModel::committeePackLocation() const {
    return ExportFolder(userDefaults).folder() /
           ExportFolder::datedName(lookup.text(TextKey::calculatorPackFileName), ".pdf");
}

Result<void, std::string> CalculatorViewModel::saveCommitteePack(std::string_view pdf,
                                                                 const std::string& path) const {
    auto withInputs = ReportInputsFile::embed(pdf, reportInputs());
    if (!withInputs) return Failure{withInputs.error()};
    auto written = AtomicFile::replaceRegular(path, *withInputs, 0644);
    if (written) ExportFolder(userDefaults).used(path);
    return written;
}

std::string CalculatorViewModel::committeePackOutcome(
    const Result<void, std::string>& written) const {
    if (written) return lookup.text(TextKey::calculatorPackSaved);
    return lookup.text(TextKey::calculatorPackFailed) + " " + written.error();
}

ReportAssumptions CalculatorViewModel::reportPages(bool assumptionsPage) const {
    const ComparisonExport compared = comparisonExport();
    const FiguresText figures = figuresText();
    ReportAssumptions pages;
    pages.title = lookup(assumptionsPage ? TextKey::pDFAssumptionsTitle : ComparedInputs::titleKey);
    pages.sections = ComparedInputs::sections(compared, figures, lookup,
                                              userDefaults.string(lastUpdateKey).value_or(""));
    if (assumptionsPage) {
        for (auto& section : ReportAssumptions::of(compared, figures, lookup, false).sections)
            pages.sections.push_back(std::move(section));
    } else {
        // On a page of its own, the page's title already says it.
        pages.sections.front().title.clear();
    }
    return pages;
}
