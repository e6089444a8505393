#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "PdfPages.h"
#include "ReportPage.h"
#include "StandinProcess.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "XlsxCells.h"
#include "calculation/Environment.h"
#include "calculation/EnvironmentInputs.h"
#include "calculation/EnvironmentPreset.h"
#include "calculation/LifeCycle.h"
#include "calculation/ScenarioCalculation.h"
#include "calculation/ScenarioComparison.h"
#include "calculator/AmountText.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "calculator/ui/EnvironmentPanel.h"
#include "calculator/ui/InputSaveButtonTableViewCell.h"
#include "calculator/ui/InputTableViewCell.h"
#include "calculator/ui/LifeCyclePanel.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "catalogue/SharedDB.h"
#include "platform/NumberReader.h"
#include "platform/NumberWriter.h"
#include "platform/StringTable.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/RefusedField.h"
#include "platform/ui/ShareMenu.h"
#include "platform/ui/TableView.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/VelmoraFileManager.h"
#include "reports/ui/ContentTableViewCell.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/PDFHistoryTableViewCell.h"
#include "reports/ui/PDFHistoryViewController.h"
#include "reports/ui/PDFPreviewViewController.h"
#include "reports/ui/pdfview/PDFPageView.h"
#include "session/LocalizationSystem.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "session/ui/LoginViewController.h"
#include "session/ui/SelectCountryTableViewCell.h"
#include "session/ui/SelectCountryViewController.h"
#include "shell/AppDependencies.h"
#include "shell/ui/CustomTabBarViewController.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeViewController.h"
#include "shell/ui/LogoutViewController.h"
#include "webcalculator/ui/TRXCalculatorViewController.h"

// Whole journeys through the application as a sales engineer walks it, one per language,
// against the stand-in over HTTPS: sign in, choose the country, calculate both worked
// examples, edit a price, save a report from each panel below the tabs, find, search,
// preview and upload them, download from the web calculator, switch country in the
// profile, sign out and sign in again. Every check names the step it belongs to, so a
// failure says where the person got stuck; figures are checked where the person reads
// them (the labels, the report's page) against the core's calculation over the same
// store.

namespace fs = std::filesystem;
using CalculatorScreens::type;
using CalculatorScreens::waitForSignals;
using UiTestSupport::patienceMs;
using UiTestSupport::tap;

namespace {

constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

// A country of the sample user, as its row on the country screen lists it.
struct Country {
    const char* name;
    int row;
    const char* catalogueCode;  // what the web calculator is told
    const char* textCode;       // the language of the texts
    int otherRow;               // the country switched to in the profile
    const char* otherName;
};

// The worked examples as they are typed.
const ScenarioInputs currentInputs{"40", "30", "10", "10", "10", 20, true};
const ScenarioInputs futureInputs{"60", "20", "", "20", "", 20, true};

// The report saved from each panel below the tabs, the charts first: the others are
// compared with it.
enum class Panel { charts, details, sensitivity };
constexpr std::array<Panel, 3> panels{Panel::charts, Panel::details, Panel::sensitivity};

QString panelName(Panel panel) {
    switch (panel) {
        case Panel::charts:
            return "charts";
        case Panel::details:
            return "details";
        case Panel::sensitivity:
            return "sensitivity";
    }
    return {};
}

QString text(const char* code, const char* key) {
    const auto table = StringTable::forLanguage(code);
    const std::string* found = table ? table->find(key) : nullptr;
    return found ? QString::fromStdString(*found) : QString();
}

ContentTableViewCell::Values shownTexts(const std::string& currency, const ScenarioCost& cost) {
    const auto shown = [&](double value) {
        return QString::fromStdString(AmountText::shown(currency, value));
    };
    return {shown(cost.avgCPP), shown(cost.avgCapital), shown(cost.avgCleaningCost),
            shown(cost.avgServiceCost), shown(cost.avgSingleUse)};
}

QStringList labelTexts(const std::array<QLabel*, 5>& labels) {
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    return texts;
}

QStringList valueTexts(const ContentTableViewCell::Values& values) {
    return QStringList(values.begin(), values.end());
}

// The chart's texts that Qt Charts had to cut ("...") for want of room.
QStringList cutTexts(const QChartView& chart) {
    QStringList cut;
    for (const QGraphicsItem* item : chart.scene()->items()) {
        const auto* label = dynamic_cast<const QGraphicsTextItem*>(item);
        if (label && label->isVisible() &&
            (label->toPlainText().contains("...") || label->toPlainText().contains(QChar(0x2026))))
            cut << label->toPlainText();
    }
    return cut;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a journey is and what it has made so far. Each step is a member; a failed check
// ends the step and the journey, its message naming the step.
class Journey final {
public:
    explicit Journey(const Country& country) : country(country) {}

    void walk();

private:
    using Step = void (Journey::*)();

    QString stuck(const char* check) const {
        return QString("%1 (%2): stuck at \"%3\": %4")
            .arg(country.name, country.textCode, step, check);
    }
    QString stuck(const char* check, const QString& detail) const {
        return stuck(check) + " - " + detail;
    }

    void startTheApp();
    void signIn();
    void chooseTheCountry();
    void reachHome();
    void openTheCalculator();
    void calculateTheCurrentExample();
    void calculateTheFutureExample();
    void editAPrice();
    void showTheLifeCycleView();
    void showTheEnvironmentalView();
    void saveReportFromCharts() { saveReportFrom(Panel::charts); }
    void saveReportFromDetails() { saveReportFrom(Panel::details); }
    void saveReportFromSensitivity() { saveReportFrom(Panel::sensitivity); }
    void compareTheReportsChartPictures();
    void checkTheReportsFigures();
    void listTheReports();
    void searchTheReports();
    void previewAReport();
    void syncTheReports();
    void openTheWebCalculator();
    void openTheProfile();
    void changeCountry();
    void signOut();
    void signInAgain();

    void saveReportFrom(Panel panel);
    // The dialog the last tap opened, once shown; nothing when none comes.
    AlertController* openAlert();
    void signInOnTheScreen();
    void chooseOnTheCountryScreen(int row);
    void waitForHome();
    // The core's result for a scenario, over the store and the forms the app uses now, and
    // with the figures it multiplied.
    std::optional<ScenarioCost> coreCost(CalculationTab tab, const ScenarioInputs& inputs);
    std::optional<std::pair<ScenarioCost, ScenarioFigures>> coreRun(CalculationTab tab,
                                                                    const ScenarioInputs& inputs);
    void checkTheLabels();

    const Country country;
    QString step;
    StandinProcess standin;
    std::unique_ptr<UiTestSupport::App> app;
    std::string currency;
    QPointer<CustomTabBarViewController> tabs;
    QPointer<CalculatorViewController> calculator;
    QPointer<PDFHistoryViewController> history;
    QPointer<TRXCalculatorViewController> webCalculator;
    QPointer<LogoutViewController> profile;
    std::map<Panel, QString> reports;
    ContentTableViewCell::Values currentExpected;
    ContentTableViewCell::Values futureExpected;
};

#define JOURNEY_VERIFY(check) QVERIFY2(check, qPrintable(stuck(#check)))
#define JOURNEY_VERIFY2(check, detail) QVERIFY2(check, qPrintable(stuck(#check, detail)))

void Journey::walk() {
    const std::pair<const char*, Step> steps[] = {
        {"start the app", &Journey::startTheApp},
        {"sign in", &Journey::signIn},
        {"choose the country", &Journey::chooseTheCountry},
        {"reach home", &Journey::reachHome},
        {"open the calculator", &Journey::openTheCalculator},
        {"calculate the current example", &Journey::calculateTheCurrentExample},
        {"calculate the future example", &Journey::calculateTheFutureExample},
        {"edit a price", &Journey::editAPrice},
        {"show the life-cycle view", &Journey::showTheLifeCycleView},
        {"show the environmental view", &Journey::showTheEnvironmentalView},
        {"save report from charts", &Journey::saveReportFromCharts},
        {"save report from details", &Journey::saveReportFromDetails},
        {"save report from sensitivity", &Journey::saveReportFromSensitivity},
        {"compare the reports' chart pictures", &Journey::compareTheReportsChartPictures},
        {"check the reports' figures", &Journey::checkTheReportsFigures},
        {"list the reports", &Journey::listTheReports},
        {"search the reports", &Journey::searchTheReports},
        {"preview a report", &Journey::previewAReport},
        {"sync the reports", &Journey::syncTheReports},
        {"open the web calculator", &Journey::openTheWebCalculator},
        {"open the profile", &Journey::openTheProfile},
        {"change country", &Journey::changeCountry},
        {"sign out", &Journey::signOut},
        {"sign in again", &Journey::signInAgain},
    };
    for (const auto& [name, run] : steps) {
        step = name;
        (this->*run)();
        if (QTest::currentTestFailed()) {
            if (app)
                UiTestSupport::screenshot(app->window,
                                          QString("Journey-%1-stuck").arg(country.textCode));
            return;
        }
    }
}

void Journey::startTheApp() {
    JOURNEY_VERIFY2(standin.running(), QString::fromStdString(standin.startFailure()));
    app = std::make_unique<UiTestSupport::App>();
    JOURNEY_VERIFY(app->shown);
}

void Journey::signInOnTheScreen() {
    auto* login = app->waitForTop<LoginViewController>();
    JOURNEY_VERIFY(login);
    type(*login->emailTextField, sampleAddress);
    tap(*login->signInButton);
}

void Journey::signIn() {
    signInOnTheScreen();
    if (QTest::currentTestFailed()) return;
    auto* countries = app->waitForTop<SelectCountryViewController>();
    JOURNEY_VERIFY(countries);
    JOURNEY_VERIFY(countries->tableView->numberOfRows() == 4);
}

void Journey::chooseOnTheCountryScreen(int row) {
    auto* countries = app->waitForTop<SelectCountryViewController>();
    JOURNEY_VERIFY(countries);
    JOURNEY_VERIFY(countries->cell(row));
    tap(*countries->cell(row)->markButton);
    JOURNEY_VERIFY2(AppDependencies::standardLocalization().languageCode() == country.textCode ||
                        row != country.row,
                    QString::fromStdString(AppDependencies::standardLocalization().languageCode()));
    tap(*countries->doneButton);
}

void Journey::chooseTheCountry() {
    chooseOnTheCountryScreen(country.row);
}

void Journey::waitForHome() {
    tabs = app->waitForTop<CustomTabBarViewController>();
    JOURNEY_VERIFY(tabs);
    JOURNEY_VERIFY(
        QTest::qWaitFor([this] { return tabs && !tabs->spinner->isAnimating(); }, patienceMs));
    // The catalogue's write is in the store once the update queue has run.
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
}

void Journey::reachHome() {
    waitForHome();
    if (QTest::currentTestFailed()) return;
    const auto selected = UserSelectedCountry(UserDefaults::standard()).countryModel();
    JOURNEY_VERIFY(selected && selected->name == country.name);
    currency = selected->currency;
    JOURNEY_VERIFY2(tabs->homeButton->text() == text(country.textCode, "TabBar.Home.Button"),
                    tabs->homeButton->text());
    JOURNEY_VERIFY(tabs->homeViewController->screenTitalLabel->text() ==
                   text(country.textCode, "Home.Screen.Title"));
}

void Journey::openTheCalculator() {
    HomeViewController* home = tabs->homeViewController;
    QTest::mouseClick(home->homeTableView->cellForRow(0), Qt::LeftButton, Qt::NoModifier,
                      QPoint(30, 30));
    FlexibleUreteroscopyViewController* products = home->flexibleUreteroscopyViewController;
    JOURNEY_VERIFY(QTest::qWaitFor([products] { return products->isVisible(); }, patienceMs));
    tap(*products->flexibleButton1);
    calculator = app->waitForTop<CalculatorViewController>();
    JOURNEY_VERIFY(calculator);
    JOURNEY_VERIFY(calculator->titleLabel->text() ==
                   text(country.textCode, "Calculator.Screen.Title"));
}

std::optional<ScenarioCost> Journey::coreCost(CalculationTab tab, const ScenarioInputs& inputs) {
    const auto run = coreRun(tab, inputs);
    return run ? std::optional(run->first) : std::nullopt;
}

std::optional<std::pair<ScenarioCost, ScenarioFigures>> Journey::coreRun(
    CalculationTab tab, const ScenarioInputs& inputs) {
    using Run = std::optional<std::pair<ScenarioCost, ScenarioFigures>>;
    auto caller = std::make_shared<int>(0);
    auto delivered = std::make_shared<Run>();
    ScenarioCalculation(AppDependencies::standardStore(), UserDefaults::standard(), currency)
        .calculateWithFigures(tab, inputs, caller,
                              [delivered](ScenarioCost cost, ScenarioFigures figures) {
                                  delivered->emplace(cost, std::move(figures));
                              });
    if (!QTest::qWaitFor([delivered] { return delivered->has_value(); }, patienceMs)) return {};
    return *delivered;
}

// Both tabs' labels show the core's results for the worked examples over the store and
// the forms as they are now; the expected texts are kept for the reports.
void Journey::checkTheLabels() {
    const auto current = coreCost(CalculationTab::current, currentInputs);
    const auto future = coreCost(CalculationTab::future, futureInputs);
    JOURNEY_VERIFY(current && future);
    currentExpected = shownTexts(currency, *current);
    futureExpected = shownTexts(currency, *future);
    const QStringList currentShown = labelTexts(calculator->resultLabels(CalculationTab::current));
    JOURNEY_VERIFY2(currentShown == valueTexts(currentExpected),
                    currentShown.join(" ") + " for " + valueTexts(currentExpected).join(" "));
    const QStringList futureShown = labelTexts(calculator->resultLabels(CalculationTab::future));
    JOURNEY_VERIFY2(futureShown == valueTexts(futureExpected),
                    futureShown.join(" ") + " for " + valueTexts(futureExpected).join(" "));
    const auto* charts = qobject_cast<ChartMainView*>(calculator->chartMainView);
    JOURNEY_VERIFY(charts);
    const QList<qreal> bars = ChartMainView::barValues(charts->chartView);
    JOURNEY_VERIFY2(bars == QList<qreal>({ScenarioComparison::truncatedCPP(current->avgCPP),
                                          ScenarioComparison::truncatedCPP(future->avgCPP)}),
                    QString("%1 %2").arg(bars.value(0)).arg(bars.value(1)));
    for (const QChartView* chart : {charts->chartView, charts->annualChartView}) {
        const QStringList cut = cutTexts(*chart);
        JOURNEY_VERIFY2(cut.isEmpty(), "the chart's axis shows " + cut.join(" "));
    }

    // The saving and break-even lines carry the core's figures as the number writer writes
    // them in the language of the texts.
    const NumberWriter writer(country.textCode);
    const double currentCPP = ScenarioComparison::truncatedCPP(current->avgCPP);
    const double perProcedure = currentCPP - ScenarioComparison::truncatedCPP(future->avgCPP);
    const double cases = static_cast<double>(currentInputs.noOfCases);
    const ComparisonExport compared = calculator->viewModel->comparisonExport();
    JOURNEY_VERIFY(compared.breakEvenSingleUsePrice && compared.breakEvenProceduresPerRepair);
    struct Line {
        const char* label;
        std::string figure;
    };
    std::vector<Line> lines = {
        {"threeYearSavingLabel", writer.amount(currency, std::fabs(perProcedure) * 36 * cases)},
        {"threeYearSavingLabel", writer.percent(std::fabs(perProcedure) / currentCPP * 100)},
        {"perProcedureSavingLabel", writer.amount(currency, std::fabs(perProcedure))},
        {"breakEvenLabel", writer.amount(currency, *compared.breakEvenSingleUsePrice, 2)},
        {"breakEvenLabel", writer.decimal(*compared.breakEvenProceduresPerRepair, 1)},
    };
    if (compared.breakEvenCasesPerMonth)
        lines.push_back({"breakEvenLabel", writer.decimal(*compared.breakEvenCasesPerMonth, 1)});
    for (const auto& line : lines) {
        const QString shown = CalculatorScreens::part<QLabel>(*calculator, line.label).text();
        JOURNEY_VERIFY2(shown.contains(QString::fromStdString(line.figure)),
                        QString(line.label) + " shows " + shown + ", not " +
                            QString::fromStdString(line.figure));
    }
}

void Journey::calculateTheCurrentExample() {
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    CalculatorScreens::typeCurrentExample(*calculator);
    tap(*calculator->currentCalculateButton);
    JOURNEY_VERIFY(waitForSignals(shown, 1));
    const auto current = coreCost(CalculationTab::current, currentInputs);
    JOURNEY_VERIFY(current);
    const QStringList shownTexts = labelTexts(calculator->resultLabels(CalculationTab::current));
    const QStringList expected = valueTexts(::shownTexts(currency, *current));
    JOURNEY_VERIFY2(shownTexts == expected, shownTexts.join(" ") + " for " + expected.join(" "));
}

void Journey::calculateTheFutureExample() {
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    tap(*calculator->futureButton);
    JOURNEY_VERIFY(CalculatorScreens::part(*calculator, "futureView").isVisible());
    CalculatorScreens::typeFutureExample(*calculator);
    tap(*calculator->futureCalculateButton);
    JOURNEY_VERIFY(waitForSignals(shown, 1));
    checkTheLabels();
}

// The competitor's single-use scope on the current tab, priced anew as a person of the
// language writes 1800.5 (grouped, with its decimal mark): stored in the plain form, it gives
// the screen, the report and the workbook the figures the plain form gives.
void Journey::editAPrice() {
    constexpr int competitorSingleUsePrice = 15;
    tap(*calculator->currentButton);
    tap(*calculator->editPriceButton);
    auto* form = app->waitForTop<EditPriceViewController>();
    JOURNEY_VERIFY(form);
    JOURNEY_VERIFY(form->canUserEditPrice);
    JOURNEY_VERIFY(
        QTest::qWaitFor([form] { return !form->viewModel->isLoadingDefaults(); }, patienceMs));
    InputTableViewCell* cell = form->inputCell(competitorSingleUsePrice);
    JOURNEY_VERIFY(cell && !cell->inputTextField->isReadOnly());
    const std::string language = country.textCode;
    const QString typed = language == "fr"                       ? "1\u202F800,5"
                          : language == "de" || language == "es" ? "1.800,5"
                                                                 : "1,800.5";
    type(*cell->inputTextField, typed);
    QTest::keyClick(cell->inputTextField, Qt::Key_Return);
    JOURNEY_VERIFY2(!cell->refusalLabel->isVisible(), cell->refusalLabel->text());
    JOURNEY_VERIFY(form->viewModel->inputRow(competitorSingleUsePrice)->value == "1800.5");
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);
    tap(*form->saveCell()->saveButton);
    JOURNEY_VERIFY(app->waitForTop<CalculatorViewController>() == calculator);
    JOURNEY_VERIFY(waitForSignals(shown, 1));
    checkTheLabels();
    // The workbook's live model gives the costs the screen shows.
    const auto book =
        calculator->viewModel->exportedComparison(CalculatorViewModel::ExportFormat::workbook);
    JOURNEY_VERIFY(book);
    const fs::path file = TestSupport::home() / ("journey-" + language + ".xlsx");
    TestSupport::writeFile(file, *book);
    const auto model = XlsxCells::read(file, 1);
    JOURNEY_VERIFY(model);
    const ScenarioComparison shownCosts = calculator->viewModel->comparison();
    for (const auto& [tab, cpp] : {std::pair(CalculationTab::current, shownCosts.currentCPP),
                                   std::pair(CalculationTab::future, shownCosts.futureCPP)}) {
        const auto inBook = model->number(
            ComparisonWorkbook::modelCell(ComparisonWorkbook::ModelRow::costPerProcedure, tab));
        JOURNEY_VERIFY2(
            inBook == std::optional<double>(cpp),
            QString("%1 in the workbook, %2 on the screen").arg(inBook.value_or(-1)).arg(cpp));
    }
    calculator->scrollView->ensureWidgetVisible(calculator->chartMainView);
    UiTestSupport::screenshot(app->window, QString("Journey-%1-edited").arg(country.textCode));
}

// The life-cycle view, turned on and set on the screen: each scenario's figures and the
// sentence saying which view favours the proposal carry the core's life-cycle costs over the
// same runs, as the number writer writes them in the language of the texts.
void Journey::showTheLifeCycleView() {
    LifeCyclePanel& view = *calculator->lifeCycleView;
    JOURNEY_VERIFY(!view.enabledBox->isChecked() && !view.discountRateField->isVisible());
    tap(*view.enabledBox);
    JOURNEY_VERIFY(view.discountRateField->isVisible());
    const std::pair<QLineEdit*, QString> entries[] = {
        {view.contractFeeFields[0], "12000"},
        {view.equipmentFields[0], "2400"},
        {view.serviceLifeFields[1], "5"},
        {view.contractFeeFields[1], "6000"},
        {view.equipmentFields[1], "1200"},
        // The rate as the language writes it.
        {view.discountRateField,
         QString::fromStdString(NumberReader(country.textCode).fieldText(3.5))}};
    for (const auto& [field, entry] : entries) {
        type(*field, entry);
        QTest::keyClick(field, Qt::Key_Return);
    }
    const LifeCycleSettings settings[] = {{3, 12000, 2400, 3.5}, {5, 6000, 1200, 3.5}};
    const NumberWriter writer(country.textCode);
    std::optional<LifeCycleCost> costs[2];
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const bool isCurrent = tab == CalculationTab::current;
        const auto run = coreRun(tab, isCurrent ? currentInputs : futureInputs);
        JOURNEY_VERIFY(run);
        const auto inputs = LifeCycleInputs::of(run->second, settings[isCurrent ? 0 : 1]);
        JOURNEY_VERIFY(inputs);
        const auto cost = LifeCycle::cost(*inputs);
        JOURNEY_VERIFY(cost);
        costs[isCurrent ? 0 : 1] = *cost;
        const QString shown = view.figureLines(tab).join("\n");
        for (const std::string& figure : {writer.amount(currency, cost->costPerProcedure, 2),
                                          writer.amount(currency, cost->perProcedure.capital, 2),
                                          writer.amount(currency, cost->yearlyCost),
                                          writer.amount(currency, cost->threeYearCost)})
            JOURNEY_VERIFY2(shown.contains(QString::fromStdString(figure)),
                            shown + " lacks " + QString::fromStdString(figure));
    }
    const auto savings = calculator->viewModel->comparisonExport().savings();
    JOURNEY_VERIFY(savings);
    const QString favours =
        CalculatorScreens::part<QLabel>(*calculator, "lifeCycleFavoursLabel").text();
    for (const std::string& figure :
         {writer.amount(currency, std::fabs(savings->perProcedure)),
          writer.amount(currency,
                        std::fabs(costs[0]->costPerProcedure - costs[1]->costPerProcedure), 2)})
        JOURNEY_VERIFY2(favours.contains(QString::fromStdString(figure)),
                        favours + " lacks " + QString::fromStdString(figure));
    calculator->scrollView->ensureWidgetVisible(&view);
    UiTestSupport::screenshot(app->window, QString("Journey-%1-life-cycle").arg(country.textCode));
}

// The environmental view under the life-cycle view: ticked on, started from the Thöne 2024
// study, a grid factor and a reprocessing energy typed as the language writes them, a text
// that is no number refused where it was typed and then mended; the view's figures are the
// core's for the same mixes, and the settings stay for the report saved next.
void Journey::showTheEnvironmentalView() {
    EnvironmentPanel& view = *calculator->environmentView;
    QLineEdit* grid = view.field("", "gridFactor");
    QLineEdit* energy = view.field("digital", "reprocessingKwh");
    QLineEdit* uses = view.field("fibre", "usesPerLife");
    JOURNEY_VERIFY(grid && energy && uses);
    JOURNEY_VERIFY(!view.enabledBox->isChecked() && !grid->isVisible());
    tap(*view.enabledBox);
    JOURNEY_VERIFY(grid->isVisible());
    JOURNEY_VERIFY(calculator->lifeCycleView->enabledBox->isChecked());
    view.presetBox->setFocus();
    QTest::keyClick(view.presetBox, Qt::Key_Down);
    JOURNEY_VERIFY2(view.presetBox->currentText() ==
                        text(country.textCode, "Calculator.Environment.Preset.Thone2024"),
                    view.presetBox->currentText());
    const NumberReader reader(country.textCode);
    const std::pair<QLineEdit*, QString> entries[] = {
        {grid, QString::fromStdString(reader.fieldText(0.4))}, {energy, "2"}, {uses, "x7"}};
    for (const auto& [field, entry] : entries) {
        type(*field, entry);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The refused text stays, marked, with its reason; the uses keep the study's value.
    JOURNEY_VERIFY(RefusedField::isMarked(*uses));
    JOURNEY_VERIFY(CalculatorScreens::part<QLabel>(*calculator, "environmentRefusals").isVisible());
    EnvironmentSettings expected =
        EnvironmentPreset::settings(EnvironmentSettings::Preset::thone2024);
    expected.gridFactor = 0.4;
    expected.reusable[0].reprocessingKwh = 2;
    JOURNEY_VERIFY(calculator->viewModel->environmentSettings() == expected);
    type(*uses, "133");
    QTest::keyClick(uses, Qt::Key_Return);
    JOURNEY_VERIFY(!RefusedField::isMarked(*uses));
    JOURNEY_VERIFY(calculator->viewModel->environmentSettings() == expected);

    const NumberWriter writer(country.textCode);
    const QString shown = view.figureLines().join("\n");
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto run =
            coreRun(tab, tab == CalculationTab::current ? currentInputs : futureInputs);
        JOURNEY_VERIFY(run);
        const auto footprint = Environment::footprint(EnvironmentInputs::of(run->second, expected));
        JOURNEY_VERIFY(footprint);
        const QString line =
            text(country.textCode, "Calculator.Environment.Co2ePerProcedure") + ": " +
            QString::fromStdString(NumberWriter::withUnit(
                writer.decimal(footprint->figures.co2ePerProcedure, 3),
                text(country.textCode, "Calculator.Environment.Unit.Co2e").toStdString()));
        JOURNEY_VERIFY2(shown.contains(line), shown + " lacks " + line);
    }
    JOURNEY_VERIFY(shown.contains(text(country.textCode, "Calculator.Environment.Boundary")));
    JOURNEY_VERIFY(calculator->viewModel->reportInputs().environment == expected);
    calculator->scrollView->ensureWidgetVisible(&view);
    UiTestSupport::screenshot(app->window, QString("Journey-%1-environment").arg(country.textCode));
}

AlertController* Journey::openAlert() {
    AlertController* alert = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            alert = app->window.findChild<AlertController*>();
            return alert && alert->isVisible();
        },
        patienceMs);
    return shown ? alert : nullptr;
}

void Journey::saveReportFrom(Panel panel) {
    QPushButton* button = panel == Panel::charts    ? calculator->chartButton
                          : panel == Panel::details ? calculator->detailsButton
                                                    : calculator->sensitivityButton;
    tap(*button);
    JOURNEY_VERIFY(calculator->chartMainView->isVisible() == (panel == Panel::charts));
    JOURNEY_VERIFY(calculator->shareButton->isEnabled());
    tap(*calculator->shareButton);
    AlertController* alert = openAlert();
    JOURNEY_VERIFY(alert);
    JOURNEY_VERIFY(alert->textFields().size() == 2);
    const QString name = "Ward " + panelName(panel);
    type(*alert->textFields()[0], name);
    type(*alert->textFields()[1], QString("Review %1").arg(country.textCode));
    UiTestSupport::screenshot(*alert, QString("Journey-%1-save").arg(country.textCode));
    QPushButton* save = alert->button(text(country.textCode, "PDF.Alert.Save"));
    JOURNEY_VERIFY(save && save->isEnabled());
    QSignalSpy saved(calculator, &CalculatorViewController::reportSaved);
    tap(*save);
    JOURNEY_VERIFY(saved.count() == 1 || saved.wait(patienceMs));
    for (const auto& file : VelmoraFileManager::savedReportURLs()) {
        if (QString::fromStdString(file.filename().string()).startsWith(name + "_"))
            reports[panel] = QString::fromStdString(file.string());
    }
    JOURNEY_VERIFY2(reports.count(panel), name);
}

// The chart picture on the page does not depend on the panel shown while saving.
void Journey::compareTheReportsChartPictures() {
    const QImage withCharts = ReportPage::render(fileBytes(reports[Panel::charts]));
    JOURNEY_VERIFY(!withCharts.isNull());
    withCharts.save(UiTestSupport::screenshotPath(
        QString("Journey-%1-report-charts.png").arg(country.textCode)));
    // Between the title band and the details, at 2 pixels a point.
    const QRect chartRegion(0, 2 * 120, withCharts.width(), 2 * 500);
    for (const Panel panel : {Panel::details, Panel::sensitivity}) {
        const QImage page = ReportPage::render(fileBytes(reports[panel]));
        page.save(UiTestSupport::screenshotPath(
            QString("Journey-%1-report-%2.png").arg(country.textCode, panelName(panel))));
        const double share = ReportPage::differingShare(withCharts, page, chartRegion);
        JOURNEY_VERIFY2(share <= 0.02,
                        panelName(panel) + QString(": %1 of the chart region differs").arg(share));
    }
}

// The details on each page are the table of the core's figures: the page's text reads each
// figure after its caption (whose lines a wrapped caption may share with its figure), the
// current scenario's rows before the future's.
void Journey::checkTheReportsFigures() {
    ContentView expectedView(int(PDFCreator::defaultScreenSize.width()));
    expectedView.configure(AppDependencies::standard().texts, currentExpected, futureExpected);
    for (const Panel panel : panels) {
        const QString page =
            QString::fromStdString(PdfPages::text(reports[panel].toStdString(), 1)).simplified();
        qsizetype from = 0;
        for (int row = 0; row < 2; ++row) {
            ContentTableViewCell* cell = expectedView.cells[std::size_t(row)];
            for (std::size_t value = 0; value < 5; ++value) {
                const QString caption = cell->captionLabels[value]->text().simplified();
                const QString figure = cell->valueLabels[value]->text();
                const qsizetype captionAt = page.indexOf(caption.section(' ', 0, 0), from);
                const qsizetype at = captionAt < 0 ? -1 : page.indexOf(" " + figure, captionAt);
                JOURNEY_VERIFY2(at >= 0, QString("%1: the page's %2 \"%3\" is not %4 in %5")
                                             .arg(panelName(panel))
                                             .arg(row == 0 ? "current" : "future")
                                             .arg(caption, figure, page));
                from = at + figure.size() + 1;
            }
        }
    }
}

void Journey::listTheReports() {
    tap(*calculator->backButton);
    JOURNEY_VERIFY(app->waitForTop<CustomTabBarViewController>() == tabs);
    history = qobject_cast<PDFHistoryViewController*>(tabs->pdfHistoryViewController);
    JOURNEY_VERIFY(history);
    QSignalSpy reloaded(history, &PDFHistoryViewController::reloaded);
    tap(*tabs->pdfHistoryButton);
    JOURNEY_VERIFY(reloaded.count() > 0 || reloaded.wait(patienceMs));
    JOURNEY_VERIFY2(history->tableView->numberOfRows() == 3,
                    QString::number(history->tableView->numberOfRows()));
}

void Journey::searchTheReports() {
    type(*history->searchTextField, "details");
    QTest::keyClick(history->searchTextField, Qt::Key_Return);
    JOURNEY_VERIFY2(history->tableView->numberOfRows() == 1,
                    QString::number(history->tableView->numberOfRows()));
    const auto* cell = qobject_cast<PDFHistoryTableViewCell*>(history->tableView->cellForRow(0));
    JOURNEY_VERIFY(cell && cell->labelPdfName->text() == "Ward details");
}

void Journey::previewAReport() {
    QTest::mouseClick(history->tableView->cellForRow(0), Qt::LeftButton, {}, QPoint(4, 4));
    auto* preview = app->waitForTop<PDFPreviewViewController>();
    JOURNEY_VERIFY(preview);
    JOURNEY_VERIFY(pagesShownAfterCheck(*preview));
    JOURNEY_VERIFY(preview->pageView && preview->pageView->isVisible());
    JOURNEY_VERIFY(!preview->unavailableLabel->isVisible());
    UiTestSupport::screenshot(app->window, QString("Journey-%1-preview").arg(country.textCode));
    tap(*preview->backButton);
    JOURNEY_VERIFY(app->waitForTop<CustomTabBarViewController>() == tabs);
}

void Journey::syncTheReports() {
    JOURNEY_VERIFY(
        QTest::qWaitFor([this] { return history->syncButton->isEnabled(); }, patienceMs));
    QSignalSpy synced(history, &PDFHistoryViewController::syncFinished);
    tap(*history->syncButton);
    JOURNEY_VERIFY(synced.count() == 1 || synced.wait(patienceMs));
    const auto summary = synced.at(0).at(0).value<ReportHistory::SyncSummary>();
    JOURNEY_VERIFY2(summary.sent == 3 && summary.marked == 3,
                    QString("%1 sent, %2 marked").arg(summary.sent).arg(summary.marked));
    // The stand-in notes each request once it has answered it.
    const std::string upload = "POST /vl/public/api/v1/save-pdf-data 200";
    std::size_t received = 0;
    (void)QTest::qWaitFor(
        [&] {
            const std::string output = standin.output();
            received = 0;
            for (auto at = output.find(upload); at != std::string::npos;
                 at = output.find(upload, at + 1))
                ++received;
            return received >= 3;
        },
        patienceMs);
    JOURNEY_VERIFY2(received == 3, QString::number(received));
}

// Its page runs in the page process, which the tests of the web calculator look into; here it
// loads from the stand-in, in a window of its own offscreen.
void Journey::openTheWebCalculator() {
    tap(*tabs->homeButton);
    FlexibleUreteroscopyViewController* products =
        tabs->homeViewController->flexibleUreteroscopyViewController;
    JOURNEY_VERIFY(products->isVisible());
    tap(*products->trxCalculatorButton);
    webCalculator = app->waitForTop<TRXCalculatorViewController>();
    JOURNEY_VERIFY(webCalculator);
    JOURNEY_VERIFY(QTest::qWaitFor(
        [this] { return webCalculator && !webCalculator->spinner->isAnimating(); }, patienceMs));
    JOURNEY_VERIFY(webCalculator->lastLoad() == true);
}

void Journey::openTheProfile() {
    tap(*webCalculator->profileButton);
    profile = app->waitForTop<LogoutViewController>();
    JOURNEY_VERIFY(profile);
    JOURNEY_VERIFY(profile->emailIdLabel->text() == sampleAddress);
    JOURNEY_VERIFY2(profile->selelctedCountryLabel->text() == country.name,
                    profile->selelctedCountryLabel->text());
    JOURNEY_VERIFY(profile->countryLabel->text() == text(country.textCode, "Logout.Country"));
}

void Journey::changeCountry() {
    tap(*profile->selectCountry);
    chooseOnTheCountryScreen(country.otherRow);
    if (QTest::currentTestFailed()) return;
    JOURNEY_VERIFY(app->waitForTop<LogoutViewController>() == profile);
    JOURNEY_VERIFY(QTest::qWaitFor(
        [this] { return profile->selelctedCountryLabel->text() == country.otherName; },
        patienceMs));
}

void Journey::signOut() {
    tap(*profile->logoutButton);
    AlertController* alert = openAlert();
    JOURNEY_VERIFY(alert);
    JOURNEY_VERIFY(alert->button("OK"));
    tap(*alert->button("OK"));
    JOURNEY_VERIFY(app->waitForTop<LoginViewController>());
    JOURNEY_VERIFY(!UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

void Journey::signInAgain() {
    signInOnTheScreen();
    if (QTest::currentTestFailed()) return;
    chooseOnTheCountryScreen(country.row);
    if (QTest::currentTestFailed()) return;
    waitForHome();
    if (QTest::currentTestFailed()) return;
    JOURNEY_VERIFY(tabs->homeButton->text() == text(country.textCode, "TabBar.Home.Button"));
}

}  // namespace

class JourneyTest final : public QObject {
    Q_OBJECT

private slots:
    void franceInFrench();
    void germanyInGerman();
    void spainInSpanish();
    void australiaInEnglish();
};

void JourneyTest::franceInFrench() {
    Journey({"France", 0, "fr", "fr", 1, "Germany"}).walk();
}

void JourneyTest::germanyInGerman() {
    Journey({"Germany", 1, "de", "de", 0, "France"}).walk();
}

void JourneyTest::spainInSpanish() {
    Journey({"Spain", 2, "es", "es", 0, "France"}).walk();
}

void JourneyTest::australiaInEnglish() {
    Journey({"Australia", 3, "au", "en", 0, "France"}).walk();
}

VELMORA_UI_TEST_MAIN(JourneyTest)
#include "JourneyTest.moc"
