#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "CalculatorScreens.h"
#include "ReportPage.h"
#include "StandinProcess.h"
#include "TestSupport.h"
#include "TypedNumbers.h"
#include "UiTestSupport.h"
#include "XlsxCells.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/EditPriceViewController.h"
#include "calculator/ui/InputSaveButtonTableViewCell.h"
#include "calculator/ui/InputTableViewCell.h"
#include "calculator/ui/LifeCyclePanel.h"
#include "calculator/ui/charts/ChartMainView.h"
#include "calculator/ui/charts/TornadoChartView.h"
#include "platform/NumberWriter.h"
#include "platform/StringTable.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RefusedField.h"
#include "platform/ui/Switch.h"
#include "reports/ComparisonWorkbook.h"
#include "reports/ReportForm.h"
#include "reports/ReportWorkbook.h"
#include "session/LocalizationSystem.h"
#include "shell/AppDependencies.h"

// The calculator screen over the stand-in's catalogue, opened by the tab coordinator and
// driven by clicks and key presses.

using CalculatorScreens::calculateBothExamples;
using CalculatorScreens::detailTexts;
using CalculatorScreens::Flow;
using CalculatorScreens::FlowOverStandin;
using CalculatorScreens::part;
using CalculatorScreens::type;
using CalculatorScreens::typeCurrentExample;
using CalculatorScreens::typeFutureExample;
using CalculatorScreens::waitForSignals;
using UiTestSupport::tap;

namespace {

const ChartMainView& charts(const CalculatorViewController* screen) {
    return CalculatorScreens::charts(*screen);
}

QStringList texts(const std::array<QLabel*, 5>& labels) {
    QStringList shown;
    for (const QLabel* label : labels)
        shown.append(label->text());
    return shown;
}

QString text(const char* code, const char* key) {
    const auto table = StringTable::forLanguage(code);
    const std::string* found = table ? table->find(key) : nullptr;
    return found ? QString::fromStdString(*found) : QString();
}

QString english(const char* key) {
    return text("en", key);
}

// The worked examples' results as the labels show them: avg. CPP, capital, cleaning,
// service, single use.
const QStringList currentExample = {"€566", "€312", "€38", "€44", "€170"};
const QStringList futureExample = {"€365", "€125", "€31", "€38", "€170"};

QList<qreal> bars(std::initializer_list<qreal> values) {
    return QList<qreal>(values);
}

// Whether the widget lies wholly inside the scroll area's visible part.
bool isInView(const QScrollArea& scroll, const QWidget& widget) {
    const QRect shown(widget.mapTo(scroll.viewport(), QPoint(0, 0)), widget.size());
    return scroll.viewport()->rect().contains(shown);
}

}  // namespace

class CalculatorViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void workedExamplesOnBothTabsShowLabelsChartsAndDetails();
    void editedPriceOnEachTabRecalculatesItsLabels();
    void refusedInputShowsTheToastAndZeros();
    void caseButtonsStepBothFieldsAndStopAtZero();
    void textsTabsAndToggleFollowTheScreensRules();
    void returnAndTabWalkTheFieldsAndKeepTheEditedOneInView();
    void backLeavesTheCalculator();
    void savingsBreakEvenSensitivityAndNotes();
    void detailsExportTheComparisonAsCsvAndJson();
    void shareMenuExportsTheWorkbook();
    void aFreshHomesFirstExportDialogOpensInTheReportsFolder();
    void reportPictureIsTheSameWhicheverPanelIsShown();
    void reportIsTheLastCalculationsNotTheFieldsEditedSince();
    void lifeCycleViewSaysItsFiguresOrWhyNot();
    void lifeCycleFieldsReadTypedNumbersInEachLanguage();
};

void CalculatorViewControllerTest::workedExamplesOnBothTabsShowLabelsChartsAndDetails() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    QSignalSpy shown(screen, &CalculatorViewController::resultShown);

    typeCurrentExample(*screen);
    QCOMPARE(screen->futureNoOfcasesTextField->text(), QString("20"));
    tap(*screen->currentCalculateButton);
    QVERIFY(waitForSignals(shown, 1));
    QCOMPARE(shown.at(0).at(0).value<CalculationTab>(), CalculationTab::current);
    QCOMPARE(texts(screen->resultLabels(CalculationTab::current)), currentExample);
    QCOMPARE(ChartMainView::barValues(charts(screen).chartView), bars({566, 0}));
    QCOMPARE(ChartMainView::barValues(charts(screen).annualChartView), bars({566.0 * 36 * 20, 0}));
    QVERIFY(screen->viewModel->canUserEditPrice);
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-current");
    UiTestSupport::screenshot(*screen->scrollView->widget(),
                              "CalculatorViewController-current-whole");

    tap(*screen->futureButton);
    QVERIFY(part(*screen, "futureView").isVisible());
    QVERIFY(!part(*screen, "currentView").isVisible());
    typeFutureExample(*screen);
    tap(*screen->futureCalculateButton);
    QVERIFY(waitForSignals(shown, 2));
    QCOMPARE(texts(screen->resultLabels(CalculationTab::future)), futureExample);
    QCOMPARE(texts(screen->resultLabels(CalculationTab::current)), currentExample);
    QCOMPARE(ChartMainView::barValues(charts(screen).chartView), bars({566, 365}));
    QCOMPARE(ChartMainView::barValues(charts(screen).annualChartView),
             bars({566.0 * 36 * 20, 365.0 * 36 * 20}));
    UiTestSupport::screenshot(*screen->scrollView->widget(), "CalculatorViewController-future");

    // Both scenarios side by side in the details table, as the labels show them.
    tap(*screen->detailsButton);
    QVERIFY(part(*screen, "detailsView").isVisible());
    QVERIFY(!screen->chartMainView->isVisible());
    QCOMPARE(detailTexts(*screen, CalculationTab::current), currentExample);
    QCOMPARE(detailTexts(*screen, CalculationTab::future), futureExample);
    QCOMPARE(part<QLabel>(*screen, "detailAvgCPPHeadingLabel").text(),
             english("Calcualtro.AVG.Total.CPP"));
    screen->scrollView->ensureWidgetVisible(&part(*screen, "detailsView"));
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-details");

    // The report form holds both scenarios for a report saved now.
    const SyncPDF report = ReportForm::shared().read();
    QCOMPARE(report.velmora_digita_qn, 40.0);
    QCOMPARE(report.future_digita_qn, 60.0);
    QCOMPARE(report.cases_per_month, 20.0);
    QCOMPARE(int(report.average_cpp), 566);
    QCOMPARE(int(report.average_cpp_future), 365);
    QVERIFY(report.currentServiceCostEnabled);
    QVERIFY(report.futureServiceCostEnabled);
}

void CalculatorViewControllerTest::editedPriceOnEachTabRecalculatesItsLabels() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    CalculatorViewController* calculator = flow.calculator();
    QVERIFY(calculator);
    QVERIFY(calculateBothExamples(*calculator));
    QSignalSpy shown(calculator, &CalculatorViewController::resultShown);

    struct Edit {
        CalculationTab tab;
        int row;  // an input index the tab shows
        const char* price;
        const char* screenshot;
    };
    // The competitor's single-use scope on the current tab (800 → 1800), ours on the
    // future tab (850 → 1350): 10 % and 20 % of the cases, so each scenario's single use
    // per procedure grows by 100, and its average cost with it.
    const Edit edits[] = {
        {CalculationTab::current, 15, "1800", "EditPriceViewController-current"},
        {CalculationTab::future, 8, "1350", "EditPriceViewController-future"},
    };
    for (const Edit& edit : edits) {
        tap(edit.tab == CalculationTab::current ? *calculator->currentButton
                                                : *calculator->futureButton);
        tap(*calculator->editPriceButton);
        auto* form = flow.waitForTop<EditPriceViewController>();
        QVERIFY(form);
        QCOMPARE(form->activeCalculationTab, edit.tab);
        QVERIFY(form->canUserEditPrice);
        QTRY_VERIFY_WITH_TIMEOUT(!form->viewModel->isLoadingDefaults(), UiTestSupport::patienceMs);
        InputTableViewCell* cell = form->inputCell(edit.row);
        QVERIFY(cell);
        QVERIFY(!cell->inputTextField->isReadOnly());
        type(*cell->inputTextField, edit.price);
        QTest::keyClick(cell->inputTextField, Qt::Key_Return);
        UiTestSupport::screenshot(flow.window, edit.screenshot);
        const qsizetype before = shown.count();
        tap(*form->saveCell()->saveButton);
        QCOMPARE(flow.waitForTop<CalculatorViewController>(), calculator);
        // "ReCalculate" reruns every tab with a stored form: the current tab each time.
        QVERIFY(waitForSignals(shown, before + (edit.tab == CalculationTab::current ? 1 : 2)));
    }
    QCOMPARE(texts(calculator->resultLabels(CalculationTab::current)),
             QStringList({"€666", "€312", "€38", "€44", "€270"}));
    // A stored future form also leaves the competitor's capital out of the halved sum:
    // (30000 + 20000) / 2 over 240 cases is 104.17 where the catalogue gives 125.
    QCOMPARE(texts(calculator->resultLabels(CalculationTab::future)),
             QStringList({"€444", "€104", "€31", "€38", "€270"}));
    QCOMPARE(ChartMainView::barValues(charts(calculator).chartView), bars({666, 444}));
}

void CalculatorViewControllerTest::refusedInputShowsTheToastAndZeros() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    Flow& flow = setup.flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));
    QSignalSpy shown(screen, &CalculatorViewController::resultShown);

    // Shares of 110 %: refused at once, without a calculation.
    tap(*screen->currentButton);
    type(*screen->currentDigitalQNTextField, "50");
    tap(*screen->currentCalculateButton);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(texts(screen->resultLabels(CalculationTab::current)),
             QStringList({"€0", "€0", "€0", "€0", "€0"}));
    QCOMPARE(detailTexts(*screen, CalculationTab::current),
             QStringList({"€0", "€0", "€0", "€0", "€0"}));
    QCOMPARE(texts(screen->resultLabels(CalculationTab::future)), futureExample);
    QCOMPARE(ChartMainView::barValues(charts(screen).chartView), bars({0, 365}));
    QVERIFY(!screen->viewModel->canUserEditPrice);

    auto* toast = screen->findChild<QLabel*>("toast");
    QVERIFY(toast);
    QCOMPARE(toast->text(), english("TextField.Invalid.Entry"));
    QVERIFY(toast->font().bold());
    QCOMPARE(toast->font().pointSize(), 14);
    // Risen into view, on the animation's own clock.
    auto* rise = toast->findChild<QSequentialAnimationGroup*>();
    QVERIFY(rise);
    rise->setCurrentTime(1000);
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-refused");

    // The price form opens read-only after a refusal.
    tap(*screen->editPriceButton);
    auto* form = flow.waitForTop<EditPriceViewController>();
    QVERIFY(form);
    QVERIFY(!form->canUserEditPrice);
    QVERIFY(!form->saveCell()->saveButton->isEnabled());
}

void CalculatorViewControllerTest::caseButtonsStepBothFieldsAndStopAtZero() {
    Flow flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    const auto bothShow = [screen](const QString& cases) {
        return screen->currentNoOfcasesTextField->text() == cases &&
               screen->futureNoOfcasesTextField->text() == cases;
    };

    tap(*screen->currentSubButton);
    QVERIFY(bothShow("0"));
    tap(*screen->currentAddButton);
    tap(*screen->currentAddButton);
    QVERIFY(bothShow("2"));

    tap(*screen->futureButton);
    tap(*screen->futureAddButton);
    QVERIFY(bothShow("3"));
    // A typed count is taken when its field ends editing, and + steps from it.
    type(*screen->futureNoOfcasesTextField, "25");
    QTest::keyClick(screen->futureNoOfcasesTextField, Qt::Key_Return);
    QVERIFY(bothShow("25"));
    type(*screen->futureNoOfcasesTextField, "7");
    tap(*screen->futureAddButton);
    QVERIFY(bothShow("8"));
    type(*screen->futureNoOfcasesTextField, "x");
    QTest::keyClick(screen->futureNoOfcasesTextField, Qt::Key_Return);
    QVERIFY(bothShow("0"));
    tap(*screen->futureSubButton);
    QVERIFY(bothShow("0"));
    QCOMPARE(screen->viewModel->noOfcasesPerMonth, 0);
}

void CalculatorViewControllerTest::textsTabsAndToggleFollowTheScreensRules() {
    CalculatorScreens::chooseFrance();
    AppDependencies::standardLocalization().setLanguage("de");
    Flow flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    const auto german = [](const char* key) { return text("de", key); };
    QCOMPARE(screen->titleLabel->text(), german("Calculator.Screen.Title"));
    QCOMPARE(screen->currentCalculateButton->text(), german("Calculator.Calculate.Button"));
    QCOMPARE(screen->costPerProcedureDetailLabel->text(), german("Calculator.Calculate.Button"));
    QCOMPARE(screen->casesPerMonthLabel->text(), german("Calculator.Cases.Per.Month"));
    QCOMPARE(screen->futureServiceContractLabel->text(), german("Calcualtro.Service"));
    QCOMPARE(screen->currentCleaningHeadingLabel->text(),
             german("Calcualtro.Cleaning.And.Reprocessing"));
    QCOMPARE(charts(screen).threeYearsSavingChartLabel->text(),
             german("Calculator.3.Years.Savings"));
    QCOMPARE(screen->editPriceLabel->text(), QString("€"));
    QVERIFY(screen->editPriceButton->text().isEmpty());
    QCOMPARE(screen->currentButton->text(), QString("  "));
    QCOMPARE(screen->currentAddButton->text(), QString("+"));
    QVERIFY(screen->shareButton->isEnabled());  // it opens the save-report dialog

    // The current tab, charts shown, before anything else; the charts are empty.
    QVERIFY(part(*screen, "currentView").isVisible());
    QVERIFY(!part(*screen, "futureView").isVisible());
    QVERIFY(screen->chartMainView->isVisible());
    QVERIFY(!part(*screen, "detailsView").isVisible());
    QVERIFY(ChartMainView::barValues(charts(screen).chartView).isEmpty());
    const QPoint middle(screen->chartButton->width() / 2, 4);
    QCOMPARE(UiTestSupport::colorAt(*screen->chartButton, middle),
             *ColorCatalogue::named("enableButtonColor"));
    QCOMPARE(UiTestSupport::colorAt(*screen->detailsButton, middle),
             *ColorCatalogue::named("disableButtonColor"));
    tap(*screen->detailsButton);
    QVERIFY(part(*screen, "detailsView").isVisible());
    QCOMPARE(UiTestSupport::colorAt(*screen->detailsButton, middle),
             *ColorCatalogue::named("enableButtonColor"));
    tap(*screen->chartButton);
    QVERIFY(screen->chartMainView->isVisible());

    tap(*screen->futureButton);
    QCOMPARE(screen->viewModel->selectedCalculationTab, CalculationTab::future);
    QVERIFY(part(*screen, "futureView").isVisible());
    QVERIFY(!part(*screen, "currentView").isVisible());
    UiTestSupport::screenshot(flow.window, "CalculatorViewController-de-future");
}

void CalculatorViewControllerTest::returnAndTabWalkTheFieldsAndKeepTheEditedOneInView() {
    Flow flow;
    flow.window.resize(390, 420);  // too short for the whole screen
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    const QList<QLineEdit*> walk = {
        screen->currentDigitalQNTextField,           screen->currentFiberTextField,
        screen->currentVelmorSingleUseTextField,     screen->currentCompititorReuseableTextField,
        screen->currentCompititorSingleUseTextField, screen->currentNoOfcasesTextField};

    walk[0]->setFocus(Qt::MouseFocusReason);
    for (qsizetype at = 1; at < walk.size(); ++at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), walk[at]);
        QCOMPARE(screen->activeField.data(), walk[at]);
        QVERIFY(isInView(*screen->scrollView, *walk[at]));
    }
    // Return in the last field ends editing, and applies the count.
    type(*walk.last(), "12");
    QTest::keyClick(walk.last(), Qt::Key_Return);
    QVERIFY(!walk.last()->hasFocus());
    QVERIFY(!screen->activeField);
    QCOMPARE(screen->futureNoOfcasesTextField->text(), QString("12"));

    // Tab walks the same way, on to the switch.
    walk[3]->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(walk[3], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), walk[4]);
    QTest::keyClick(walk[4], Qt::Key_Tab);
    QTest::keyClick(walk[5], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), screen->currentServiceContractSwitch);
    QVERIFY(isInView(*screen->scrollView, *screen->currentServiceContractSwitch));
}

void CalculatorViewControllerTest::backLeavesTheCalculator() {
    Flow flow;
    CalculatorViewController* screen = flow.calculator();
    QVERIFY(screen);
    QSignalSpy pops(&flow.window, &NavigationController::didPop);
    tap(*screen->backButton);
    QCOMPARE(pops.count(), 1);
    QCOMPARE(flow.window.topViewController(), flow.home);
}

// What the comparison adds to the screen: the saving and break-even under the charts,
// a third view with the sensitivity table, and notes beside the inputs; every one of
// them read out in full by a screen reader.
void CalculatorViewControllerTest::savingsBreakEvenSensitivityAndNotes() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(!part(*screen, "figuresView").isVisible());
    QVERIFY(CalculatorScreens::calculateBothExamples(*screen));

    QVERIFY(part(*screen, "figuresView").isVisible());
    const QLabel& threeYearSaving = part<QLabel>(*screen, "threeYearSavingLabel");
    const QLabel& perProcedureSaving = part<QLabel>(*screen, "perProcedureSavingLabel");
    const QLabel& breakEven = part<QLabel>(*screen, "breakEvenLabel");
    QCOMPARE(threeYearSaving.text(), QString("3-year saving: €144,720 (35.5\u00A0%)"));
    QCOMPARE(perProcedureSaving.text(), QString("Saving per procedure: €201 (35.5\u00A0%)"));
    // The price and repair interval worked by hand in BreakEvenTest: 88936 / 48 and
    // 943680 / 57648.
    QCOMPARE(breakEven.text(),
             QString("Break-even volume: none in 1–1,000 cases a month\n"
                     "Break-even single-use price: €1,852.83\n"
                     "Break-even repair interval (MTR): 16.4\u00A0procedures per repair"));
    for (const QLabel* label : {&threeYearSaving, &perProcedureSaving, &breakEven})
        QCOMPARE(label->accessibleName(), label->text());

    QCOMPARE(screen->sensitivityButton->text(), english("Calculator.Sensitivity.Button"));
    QCOMPARE(screen->sensitivityButton->accessibleName(), screen->sensitivityButton->text());
    tap(*screen->sensitivityButton);
    QVERIFY(screen->sensitivityView->isVisible());
    QVERIFY(!screen->chartMainView->isVisible());
    QVERIFY(!part(*screen, "detailsView").isVisible());
    QVERIFY(!screen->sensitivityView->emptyLabel->isVisible());
    QCOMPARE(screen->sensitivityView->baseValueLabel->text(), QString("€201"));
    QStringList rows;
    for (size_t row = 0; row < screen->sensitivityView->valueLabels.size(); ++row)
        rows << screen->sensitivityView->valueLabels[row]->text();
    QCOMPARE(rows, QStringList({"€206", "€203", "€200", "€198", "€388", "€263", "€163", "€139"}));
    QCOMPARE(screen->sensitivityView->valueLabels[0]->accessibleName(),
             QString("Repair interval (MTR) \u221250\u00A0%: €206"));
    QCOMPARE(screen->sensitivityView->valueLabels[7]->accessibleName(),
             QString("Cases per month +50\u00A0%: €139"));
    // Above the table, the tornado: current capital (spread 156.25 a procedure), then the
    // cases per month (100), then the future single-use price (85), as worked by hand in
    // VelmoraCliTest; the widest eight of the 21 inputs.
    auto* tornado = qobject_cast<TornadoChartView*>(screen->sensitivityView->tornadoView);
    QVERIFY(tornado);
    QVERIFY(tornado->chartView->isVisible());
    QCOMPARE(tornado->barLabels().size(), TornadoChartView::mostBars);
    QCOMPARE(tornado->barLabels().mid(0, 3),
             QStringList({"Capital (Current)", "Cases per month", "Single use (Future)"}));
    QCOMPARE(tornado->barChanges().at(0).first, -78.125);
    QCOMPARE(tornado->barChanges().at(0).second, 78.125);
    // The change axis reaches the round figure past the widest bar, in the app's writing.
    QCOMPARE(tornado->axisLabels(), QStringList({"\u2212100", "\u221250", "0", "50", "100"}));
    // A label the chart wraps or shortens is read whole, with its two savings.
    QVERIFY2(tornado->chartView->accessibleDescription().startsWith("Capital (Current): €"),
             qPrintable(tornado->chartView->accessibleDescription()));
    QVERIFY(tornado->chartView->chart()->series().size() == 1);
    // The chart draws the bars listed (drawn when the panel came into view, after the
    // calculation), and follows a calculation made while it is in view and one made
    // while it is hidden.
    const auto drawn = [tornado] {
        const auto* series =
            qobject_cast<QAbstractBarSeries*>(tornado->chartView->chart()->series().value(0));
        const auto sets = series->barSets();
        QList<QPair<qreal, qreal>> bars;
        for (qsizetype at = sets[0]->count() - 1; at >= 0; --at)
            bars << qMakePair(sets[0]->at(at), sets[1]->at(at));
        return bars;
    };
    QCOMPARE(drawn(), tornado->barChanges());
    // The future contract switched, and back.
    const auto recalculate = [&] {
        QSignalSpy shown(screen, &CalculatorViewController::resultShown);
        tap(*screen->futureServiceContractSwitch);
        tap(*screen->futureCalculateButton);
        return CalculatorScreens::waitForSignals(shown, 1);
    };
    const auto asCalculated = tornado->barChanges();
    QVERIFY(recalculate());
    QVERIFY(tornado->barChanges() != asCalculated);
    QCOMPARE(drawn(), tornado->barChanges());
    tap(*screen->chartButton);
    QVERIFY(recalculate());
    QCOMPARE(tornado->barChanges(), asCalculated);
    tap(*screen->sensitivityButton);
    QCOMPARE(drawn(), asCalculated);
    screen->scrollView->ensureWidgetVisible(screen->sensitivityView);
    UiTestSupport::screenshot(setup.flow.window, "CalculatorViewController-sensitivity");
    tap(*screen->chartButton);
    QVERIFY(!screen->sensitivityView->isVisible());
    QVERIFY(screen->chartMainView->isVisible());

    // A count typed with a thousands separator is noted at once, before it is used.
    const QLabel& futureNotes = part<QLabel>(*screen, "futureNotesLabel");
    QVERIFY(!futureNotes.isVisible());
    type(*screen->futureNoOfcasesTextField, "1,200");
    QVERIFY(futureNotes.isVisible());
    QCOMPARE(futureNotes.text(), QString("Cases per Month: read as 0: write 1200"));
    QCOMPARE(futureNotes.accessibleName(), futureNotes.text());
    UiTestSupport::screenshot(part(*screen, "futureView"), "CalculatorViewController-note");
    type(*screen->futureNoOfcasesTextField, "1200");
    QVERIFY(!futureNotes.isVisible());
}

namespace {

// The calculator with both worked examples calculated and its details shown; none when it does
// not get there.
CalculatorViewController* detailsOfBothExamples(FlowOverStandin& setup) {
    if (!setup.downloaded) return nullptr;
    CalculatorViewController* screen = setup.flow.calculator();
    if (!screen || !CalculatorScreens::calculateBothExamples(*screen)) return nullptr;
    UiTestSupport::tap(*screen->detailsButton);
    return screen;
}

}  // namespace

void CalculatorViewControllerTest::detailsExportTheComparisonAsCsvAndJson() {
    FlowOverStandin setup;
    CalculatorViewController* screen = detailsOfBothExamples(setup);
    QVERIFY(screen);
    QPushButton& exportCsv = part<QPushButton>(*screen, "exportCsvButton");
    QPushButton& exportJson = part<QPushButton>(*screen, "exportJsonButton");
    QVERIFY(exportCsv.isVisible());
    QCOMPARE(exportCsv.accessibleName(), english("Calculator.Export.CSV"));
    QCOMPARE(exportJson.accessibleName(), english("Calculator.Export.JSON"));

    QTemporaryDir folder;
    QString offered;
    screen->chooseExportFile = [&](const QString& name, const QString&) {
        offered = name;
        return name.endsWith(".csv") ? folder.filePath("out.csv") : folder.filePath("out.json");
    };
    QSignalSpy exported(screen, &CalculatorViewController::comparisonExported);
    tap(exportCsv);
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.at(0).at(0).toString(), folder.filePath("out.csv"));
    // The first export offers the reports folder and a dated name; the next one the folder
    // last exported to.
    QVERIFY2(UiTestSupport::isDatedIn(offered, UiTestSupport::reportsFolder(), "Velmora comparison",
                                      ".csv"),
             qPrintable(offered));
    QFile csv(folder.filePath("out.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(csv.readAll());
    QVERIFY(table.startsWith("section,scenario,name,value,source\r\n"));
    QVERIFY2(table.contains("total,current,threeYear,407520,\r\n"), qPrintable(table));
    QVERIFY(table.contains("price,future,"));

    tap(exportJson);
    QCOMPARE(exported.count(), 2);
    QVERIFY2(UiTestSupport::isDatedIn(offered, folder.path(), "Velmora comparison", ".json"),
             qPrintable(offered));
    QFile json(folder.filePath("out.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(json.readAll()).object();
    QVERIFY(document.value("breakEvenCasesPerMonth").isNull());
    QCOMPARE(document.value("futureCPP").toDouble(), 365.0);
    QCOMPARE(document.value("prices").toObject().value("current").toArray().size(), 12);
    QCOMPARE(document.value("inputs").toObject().value("current").toObject().value("digitalQN"),
             QJsonValue("40"));

    // Cancelled: nothing is written and nothing is said.
    screen->chooseExportFile = [](const QString&, const QString&) { return QString(); };
    tap(exportCsv);
    QCOMPARE(exported.count(), 2);
    // A folder that cannot be written: the failure is said, not hidden.
    screen->chooseExportFile = [&](const QString&, const QString&) {
        return folder.filePath("missing/out.csv");
    };
    tap(exportCsv);
    QCOMPARE(exported.count(), 3);
    QVERIFY(exported.at(2).at(0).toString().isEmpty());
}

// Before any report is saved, the export dialog (the real one) opens in the reports folder,
// made for the user alone, not in the folder the app was started from.
void CalculatorViewControllerTest::aFreshHomesFirstExportDialogOpensInTheReportsFolder() {
    AppDependencies::standardLocalization().setLanguage("de");
    QVERIFY(QDir(UiTestSupport::reportsFolder()).removeRecursively());
    FlowOverStandin setup;
    CalculatorViewController* screen = detailsOfBothExamples(setup);
    QVERIFY(screen);
    screen->chooseExportFile = nullptr;

    QString shownFolder = "no dialog";
    QString offeredName;
    // Runs in the dialog's own event loop, once it shows.
    QTimer::singleShot(0, screen, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shownFolder = dialog->directory().absolutePath();
        offeredName = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    QSignalSpy exported(screen, &CalculatorViewController::comparisonExported);
    tap(part<QPushButton>(*screen, "exportCsvButton"));
    QCOMPARE(shownFolder, UiTestSupport::reportsFolder());
    QVERIFY2(UiTestSupport::isDatedIn(offeredName, UiTestSupport::reportsFolder(),
                                      text("de", CalculatorViewModel::exportNameKey), ".csv"),
             qPrintable(offeredName));
    QCOMPARE(std::filesystem::status(UiTestSupport::reportsFolder().toStdString()).permissions(),
             std::filesystem::perms::owner_all);
    QCOMPARE(exported.count(), 0);
}

// The share button's click saves the report; its menu exports the comparison as a workbook
// through the same save dialog as the other exports.
void CalculatorViewControllerTest::shareMenuExportsTheWorkbook() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(CalculatorScreens::calculateBothExamples(*screen));
    QMenu* menu = screen->shareButton->menu();
    QVERIFY(menu);
    QCOMPARE(screen->shareButton->popupMode(), QToolButton::MenuButtonPopup);
    auto* action = menu->findChild<QAction*>("exportWorkbookAction");
    QVERIFY(action);
    emit menu->aboutToShow();
    QCOMPARE(action->text(), english("Calculator.Export.Workbook"));

    QTemporaryDir folder;
    QString offered;
    QString offeredFilter;
    screen->chooseExportFile = [&](const QString& name, const QString& filter) {
        offered = name;
        offeredFilter = filter;
        return folder.filePath("out.xlsx");
    };
    QSignalSpy exported(screen, &CalculatorViewController::comparisonExported);
    action->trigger();
    QCOMPARE(exported.count(), 1);
    QCOMPARE(exported.at(0).at(0).toString(), folder.filePath("out.xlsx"));
    QVERIFY2(UiTestSupport::isDatedIn(offered, UiTestSupport::reportsFolder(), "Velmora comparison",
                                      ".xlsx"),
             qPrintable(offered));
    QVERIFY(offeredFilter.contains("*.xlsx"));
    const auto model = XlsxCells::read(folder.filePath("out.xlsx").toStdString(), 1);
    QVERIFY(model);
    QCOMPARE(model->number("B18").value_or(-1), 566.0);
    QCOMPARE(model->number("C18").value_or(-1), 365.0);
    QVERIFY(model->at("B18") && model->at("B18")->formula);
}

VELMORA_UI_TEST_MAIN(CalculatorViewControllerTest)
// The same table of typed texts as the reader's, typed into a scenario's contract fee in
// each language: the number meant is the fee, shown again in the language's form; an emptied
// field is no fee entered; anything else stays as typed, marked with its reason, and the fee
// before it counts.
void CalculatorViewControllerTest::lifeCycleFieldsReadTypedNumbersInEachLanguage() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));
    LifeCyclePanel& view = *screen->lifeCycleView;
    tap(*view.enabledBox);
    QLineEdit& field = *view.contractFeeFields[0];
    for (size_t at = 0; at < TypedNumbers::languages.size(); ++at) {
        const char* language = TypedNumbers::languages[at];
        AppDependencies::standardLocalization().setLanguage(language);
        const NumberReader reader(language);
        for (const auto& row : TypedNumbers::rows) {
            const QString where = QString("%1: %2").arg(language, row.rule);
            // A known fee first, so that a refused text is seen to keep it.
            type(field, "100");
            QTest::keyClick(&field, Qt::Key_Return);
            type(field, QString::fromStdString(row.typed));
            QTest::keyClick(&field, Qt::Key_Return);
            const auto fee =
                screen->viewModel->lifeCycleSettings(CalculationTab::current).contractFee;
            if (const auto* value = std::get_if<double>(&row.readings[at])) {
                QVERIFY2(!RefusedField::isMarked(field), qPrintable(where));
                QCOMPARE(fee, std::optional<double>(*value));
                QCOMPARE(field.text(), QString::fromStdString(reader.fieldText(*value)));
            } else if (std::get<NumberReader::Problem>(row.readings[at]) ==
                       NumberReader::Problem::empty) {
                QVERIFY2(!RefusedField::isMarked(field), qPrintable(where));
                QCOMPARE(fee, std::optional<double>());
            } else {
                QVERIFY2(RefusedField::isMarked(field), qPrintable(where));
                QCOMPARE(field.text(), QString::fromStdString(row.typed));
                QCOMPARE(fee, std::optional<double>(100));
                QVERIFY2(!field.accessibleDescription().isEmpty(), qPrintable(where));
            }
        }
    }
    AppDependencies::standardLocalization().setLanguage("en");
}

#include "CalculatorViewControllerTest.moc"

// A report is often saved with the details or the sensitivity on screen: its chart picture
// is the one saved with the charts shown, never the hidden area's stale layout.
void CalculatorViewControllerTest::reportPictureIsTheSameWhicheverPanelIsShown() {
    AppDependencies::standardLocalization().setLanguage("de");
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));

    QVERIFY(screen->chartMainView->isVisible());
    const QImage withCharts = ReportPage::render(screen->makeReport());
    QVERIFY(!withCharts.isNull());
    // The chart picture lies between the title band and the details.
    const QRect chartRegion(0, 2 * 120, withCharts.width(), 2 * 500);
    QVERIFY(ReportPage::differingShare(withCharts, QImage(withCharts.size(), QImage::Format_RGB32),
                                       chartRegion) > 0.2);
    const std::pair<QPushButton*, QString> panels[] = {{screen->sensitivityButton, "sensitivity"},
                                                       {screen->detailsButton, "details"}};
    for (const auto& [button, name] : panels) {
        tap(*button);
        QVERIFY(!screen->chartMainView->isVisible());
        const QImage page = ReportPage::render(screen->makeReport());
        page.save(UiTestSupport::screenshotPath("report-saved-from-" + name + ".png"));
        QVERIFY2(ReportPage::differingShare(withCharts, page, chartRegion) <= 0.02,
                 qPrintable(name));
    }
}

namespace {

// The text of a report's page as poppler reads it.
// The text of pages `page` to `last` (none: `page` alone).
QString reportPageText(const QByteArray& pdf, int page, int last = 0) {
    QTemporaryDir folder;
    QFile file(folder.filePath("report.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    file.close();
    QProcess text;
    text.start("pdftotext", {"-f", QString::number(page), "-l",
                             QString::number(std::max(page, last)), file.fileName(), "-"});
    text.waitForFinished(UiTestSupport::patienceMs);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

}  // namespace

// A committee reads the screen and the report side by side: a count changed after the last
// calculation changes neither until a tab is calculated again; a count changed and
// calculated on one tab only is the count of the totals everywhere, each cost per procedure
// staying the one its tab calculated.
void CalculatorViewControllerTest::reportIsTheLastCalculationsNotTheFieldsEditedSince() {
    AppDependencies::standardLocalization().setLanguage("de");
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));
    const QLabel& threeYearSaving = part<QLabel>(*screen, "threeYearSavingLabel");
    const QString savingAt20 = threeYearSaving.text();
    // The saving as the number writer writes it in the language in use.
    const auto written = [](double amount) {
        return QString::fromStdString(NumberWriter("de").amount("€", amount));
    };
    QVERIFY2(savingAt20.contains(written(144720)), qPrintable(savingAt20));
    const QByteArray before = screen->makeReport(true);

    // + on the future tab, saved without calculating.
    tap(*screen->futureAddButton);
    QCOMPARE(screen->futureNoOfcasesTextField->text(), QString("21"));
    QCOMPARE(ChartMainView::barValues(charts(screen).annualChartView),
             bars({566.0 * 36 * 20, 365.0 * 36 * 20}));
    const QByteArray after = screen->makeReport(true);
    const QImage first = ReportPage::render(before);
    QCOMPARE(ReportPage::differingShare(first, ReportPage::render(after), first.rect()), 0.0);
    const QString assumptions = CalculatorScreens::wordsOf(reportPageText(after, 2));
    QVERIFY2(assumptions.contains(CalculatorScreens::wordsOf(savingAt20)), qPrintable(assumptions));
    QCOMPARE(threeYearSaving.text(), savingAt20);
    QCOMPARE(screen->viewModel->reportInputs().casesPerMonth, std::optional<std::int64_t>(20));

    // 30 cases typed on the future tab and calculated there only.
    type(*screen->futureNoOfcasesTextField, "30");
    QTest::keyClick(screen->futureNoOfcasesTextField, Qt::Key_Return);
    QSignalSpy shown(screen, &CalculatorViewController::resultShown);
    tap(*screen->futureCalculateButton);
    QVERIFY(waitForSignals(shown, 1));
    const double futureAt30 = screen->viewModel->futureCPP;
    QVERIFY(futureAt30 != 365);
    const double expectedSaving = (566 - futureAt30) * 36 * 30;
    QCOMPARE(ChartMainView::barValues(charts(screen).annualChartView),
             bars({566.0 * 36 * 30, futureAt30 * 36 * 30}));
    const ComparisonExport compared = screen->viewModel->comparisonExport();
    QCOMPARE(compared.savings()->threeYear, expectedSaving);
    const QString saving = written(expectedSaving);
    QVERIFY2(threeYearSaving.text().contains(saving), qPrintable(threeYearSaving.text()));
    const QString page = CalculatorScreens::wordsOf(reportPageText(screen->makeReport(true), 2));
    QVERIFY2(page.contains(CalculatorScreens::wordsOf(saving)), qPrintable(page));

    // The report's inputs: each tab's own count, the totals' count, and a workbook from them
    // that stores and recomputes the same figures.
    const ReportInputs inputs = screen->viewModel->reportInputs();
    QCOMPARE(inputs.current->inputs.noOfCases, std::int64_t(20));
    QCOMPARE(inputs.future->inputs.noOfCases, std::int64_t(30));
    QCOMPARE(inputs.casesPerMonth, std::optional<std::int64_t>(30));
    const auto reported = ReportWorkbook::comparison(inputs);
    QVERIFY(reported);
    QCOMPARE(reported->savings()->threeYear, expectedSaving);
    QCOMPARE(reported->breakEvenSingleUsePrice, compared.breakEvenSingleUsePrice);
    const auto bytes = ReportWorkbook::bytes(inputs, AppDependencies::standard().texts);
    QVERIFY(bytes);
    QTemporaryDir folder;
    QFile book(folder.filePath("report.xlsx"));
    QVERIFY(book.open(QIODevice::WriteOnly));
    book.write(bytes->data(), qint64(bytes->size()));
    book.close();
    const auto model = XlsxCells::read(book.fileName().toStdString(), 1);
    QVERIFY(model);
    QCOMPARE(model->number("B18").value_or(-1), 566.0);
    QCOMPARE(model->number("C18").value_or(-1), futureAt30);
    QCOMPARE(model->number("B21").value_or(-1), expectedSaving);
}

// The life-cycle view on the screen: off until ticked, then each scenario's figures, or the
// plain reason it has none; which view favours the proposal under the saving; the same on the
// report's assumptions pages with the rules and the source; and nothing of it once unticked.
void CalculatorViewControllerTest::lifeCycleViewSaysItsFiguresOrWhyNot() {
    FlowOverStandin setup;
    QVERIFY(setup.downloaded);
    CalculatorViewController* screen = setup.flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));
    LifeCyclePanel& view = *screen->lifeCycleView;
    const QLabel& favours = part<QLabel>(*screen, "lifeCycleFavoursLabel");
    QVERIFY(!view.enabledBox->isChecked());
    QVERIFY(favours.isHidden());

    tap(*view.enabledBox);
    QVERIFY(screen->viewModel->lifeCycleEnabled());
    QCOMPARE(view.serviceLifeFields[0]->text(), QString("3"));
    const FiguresText texts = screen->viewModel->figuresText();
    const ComparisonExport compared = screen->viewModel->comparisonExport();
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QStringList expected;
        for (const auto& line : texts.lifeCycleScenario(compared, tab))
            expected << QString::fromStdString(line);
        QCOMPARE(view.figureLines(tab), expected);
        QCOMPARE(expected.size(), 7);
    }
    const QString sentence = QString::fromStdString(*texts.lifeCycleFavours(compared));
    QVERIFY(!favours.isHidden());
    QCOMPARE(favours.text(), sentence);

    // The workbook's Life cycle sheet stores the same figures the screen shows.
    const auto bytes =
        screen->viewModel->exportedComparison(CalculatorViewModel::ExportFormat::workbook);
    QVERIFY(bytes);
    QTemporaryDir folder;
    const std::string bookPath = folder.filePath("comparison.xlsx").toStdString();
    TestSupport::writeFile(bookPath, *bytes);
    const auto sheet = XlsxCells::read(bookPath, 3);
    QVERIFY(sheet);
    using Row = ComparisonWorkbook::LifeCycleRow;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const auto& scenario = tab == CalculationTab::current ? compared.current : compared.future;
        const LifeCycleCost cost = scenario->lifeCycleCost()->value();
        QCOMPARE(sheet->number(ComparisonWorkbook::lifeCycleCell(Row::costPerProcedure, tab)),
                 std::optional<double>(cost.costPerProcedure));
        QCOMPARE(sheet->number(ComparisonWorkbook::lifeCycleCell(Row::threeYearCost, tab)),
                 std::optional<double>(cost.threeYearCost));
    }

    // The report's assumptions pages: the sentence under the saving, then the view's section
    // with its rules and the source it was checked against.
    const QString pages =
        CalculatorScreens::wordsOf(reportPageText(screen->makeReport(true), 2, 9));
    for (const char* key : ReportAssumptions::lifeCycleRuleKeys) {
        const QString rule = CalculatorScreens::wordsOf(
            QString::fromStdString(screen->viewModel->texts().text(key)));
        QVERIFY2(pages.contains(rule), qPrintable(rule));
    }
    QVERIFY2(pages.contains(CalculatorScreens::wordsOf(sentence)), qPrintable(pages));

    // A service life past 30 years: today's scenario says why it has no figures, and no
    // sentence compares the views.
    type(*view.serviceLifeFields[0], "40");
    QTest::keyClick(view.serviceLifeFields[0], Qt::Key_Return);
    QCOMPARE(view.figureLines(CalculationTab::current),
             QStringList{QtText::of(screen->viewModel->texts(),
                                    "Calculator.LifeCycle.Refused.ServiceLife")});
    QCOMPARE(view.figureLines(CalculationTab::future).size(), 7);
    QVERIFY(favours.isHidden());
    QCOMPARE(screen->viewModel->lifeCycleSettings(CalculationTab::current).serviceLifeYears, 40);

    // No fee entered: the field asks for the person's own, and the contract counts nothing
    // though its switch is on, which the lines say.
    QVERIFY(view.contractFeeFields[1]->text().isEmpty());
    QVERIFY(!view.contractFeeFields[1]->toolTip().isEmpty());
    const QString notEntered =
        QtText::of(screen->viewModel->texts(), "Calculator.LifeCycle.ContractFee.NotEntered");
    QVERIFY2(view.figureLines(CalculationTab::future).join('\n').contains(notEntered),
             qPrintable(view.figureLines(CalculationTab::future).join('\n')));

    // A fee that cannot be read stays as typed, marked with its reason, and counts nothing;
    // mended, it counts.
    QLabel& refusals = part<QLabel>(*screen, "lifeCycleRefusals");
    type(*view.contractFeeFields[1], "12,5");
    QTest::keyClick(view.contractFeeFields[1], Qt::Key_Return);
    QCOMPARE(view.contractFeeFields[1]->text(), QString("12,5"));
    QVERIFY(RefusedField::isMarked(*view.contractFeeFields[1]));
    QVERIFY(refusals.isVisible());
    QVERIFY2(refusals.text().contains(view.contractFeeFields[1]->accessibleName()),
             qPrintable(refusals.text()));
    QCOMPARE(screen->viewModel->lifeCycleSettings(CalculationTab::future).contractFee,
             std::optional<double>());
    type(*view.contractFeeFields[1], "9 800");
    QTest::keyClick(view.contractFeeFields[1], Qt::Key_Return);
    QVERIFY(!RefusedField::isMarked(*view.contractFeeFields[1]));
    QVERIFY(refusals.isHidden());
    QCOMPARE(view.contractFeeFields[1]->text(), QString("9800"));
    QCOMPARE(screen->viewModel->lifeCycleSettings(CalculationTab::future).contractFee,
             std::optional<double>(9800));
    QVERIFY(!view.figureLines(CalculationTab::future).join('\n').contains(notEntered));

    tap(*view.enabledBox);
    QVERIFY(!screen->viewModel->lifeCycleEnabled());
    QVERIFY(favours.isHidden());
    QVERIFY(!screen->viewModel->comparisonExport().lifeCycleShown());
    QVERIFY(!screen->viewModel->reportInputs().current->lifeCycle);
}
