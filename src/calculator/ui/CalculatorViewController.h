#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "calculator/CalculatorViewModel.h"
#include "calculator/ui/CalculatorEvent.h"
#include "calculator/ui/DetailsPanel.h"
#include "calculator/ui/EnvironmentPanel.h"
#include "calculator/ui/LifeCyclePanel.h"
#include "calculator/ui/ScenarioPanel.h"
#include "calculator/ui/SensitivityPanel.h"
#include "platform/ui/BaseViewController.h"
#include "reports/SaveReportViewModel.h"

class ChartAreaView;
class QByteArray;
class QGridLayout;
class QPicture;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Switch;

// The flexible-ureteroscopy calculator: two tabs (current and future scenario), each a
// ScenarioPanel with its share and case fields, service-contract switch, calculate button
// and five result labels; below them the chart area (`chartMainView`), the details of both
// scenarios (a DetailsPanel) or the sensitivity; the edit-price button, the share button
// (disabled until reports can be saved) and back. It turns the view model's state into
// widgets and widget events into view-model calls; the price form and going back are its
// coordinator's, told through didSendEventClosure. The coordinator sets `viewModel` before
// the screen is loaded.
//
// Keyboard: Tab and Return move to the tab's next field; Return in the last field (the
// cases) ends editing, the desktop's "Done"; Up and Down in a case field step the count.
// Ctrl+Return calculates the selected scenario, Ctrl+S saves the report, Escape goes back.
// The field being edited is scrolled into view when the window is too short for the whole
// screen. Every control and result has a localised accessible name; a result is named as
// it is said ("Current cost per procedure: 566 euros").
//
// A window at least wideLayoutWidth wide shows both scenarios side by side, each under
// its tab, with the charts in a column beside them; a narrower one shows the phone's
// column.
//
// The widgets are made in the order their members are declared, which is the order Tab
// reaches them: keep the declarations in reading order.
//
// Main thread only; the view model's callbacks arrive there.
class CalculatorViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int wideLayoutWidth = 1000;

    explicit CalculatorViewController(QWidget* parent = nullptr);
    ~CalculatorViewController() override;

    // Both scenarios side by side, the charts beside them.
    bool isWideLayout() const;

    std::shared_ptr<CalculatorViewModel> viewModel;
    // Saves the report the share button's dialog asks for; without it the share button
    // stays disabled.
    std::shared_ptr<SaveReportViewModel> saveReportViewModel;
    std::function<void(CalculatorEvent::Calculator)> didSendEventClosure;

    QToolButton* const backButton;
    QLabel* const titleLabel;
    QPushButton* const editPriceButton;
    QLabel* const editPriceLabel;  // on the edit-price button: the currency text
    QToolButton* const shareButton;
    QScrollArea* const scrollView;
    QToolButton* const currentButton;
    QToolButton* const futureButton;

private:
    ScenarioPanel* const currentPanel;
    ScenarioPanel* const futurePanel;

public:
    // The scenarios' parts by their names, each a widget of one of the two panels.
    QLineEdit* const currentDigitalQNTextField;
    QLineEdit* const currentFiberTextField;
    QLineEdit* const currentVelmorSingleUseTextField;
    QLabel* const compititorLabel;
    QLineEdit* const currentCompititorReuseableTextField;
    QLineEdit* const currentCompititorSingleUseTextField;
    QLabel* const casesPerMonthCurrentLabel;
    QToolButton* const currentSubButton;
    QLineEdit* const currentNoOfcasesTextField;
    QToolButton* const currentAddButton;
    QLabel* const currentServieContractLabel;
    Switch* const currentServiceContractSwitch;
    QPushButton* const currentCalculateButton;
    QLabel* const currentAVGTotalCPPHeadingLabel;
    QLabel* const currentAvgCPPLabel;
    QLabel* const currentCapitalHeadingLabel;
    QLabel* const currentCapitalLabel;
    QLabel* const currentCleaningHeadingLabel;
    QLabel* const currentCleaningCostLabel;
    QLabel* const currentServiceHeadingLabel;
    QLabel* const currentServiceLabel;
    QLabel* const currentSingleUseHeadingLabel;
    QLabel* const currentSingleUseLabel;

    QLineEdit* const futureDigitalQNTextField;
    QLineEdit* const futureFiberTextField;
    QLineEdit* const futureSingleUseTextField;
    QLabel* const casesPerMonthLabel;
    QToolButton* const futureSubButton;
    QLineEdit* const futureNoOfcasesTextField;
    QToolButton* const futureAddButton;
    QLabel* const futureServiceContractLabel;
    Switch* const futureServiceContractSwitch;
    QPushButton* const futureCalculateButton;
    QLabel* const futureAVGTotalCPPHeadingLabel;
    QLabel* const futureAvgCPPLabel;
    QLabel* const futureCapitalHeadingLabel;
    QLabel* const futureCapitalLabel;
    QLabel* const futureCleaningHeadingLabel;
    QLabel* const futureCleaningCostLabel;
    QLabel* const futureServiceHeadingLabel;
    QLabel* const futureServiceLabel;
    QLabel* const futureSingleUseHeadingLabel;
    QLabel* const futureSingleUseLabel;

    // Below the tabs: the chart area, the details of both scenarios or the sensitivity.
    QPushButton* const chartButton;
    QPushButton* const detailsButton;
    ChartAreaView* chartMainView = nullptr;  // made when the screen is loaded

    // Beside Chart and Details: how the saving moves with MTR and the case volume.
    QPushButton* sensitivityButton;
    SensitivityPanel* sensitivityView;

private:
    DetailsPanel* const detailsView;

public:
    // The details' headings, widgets of the details panel.
    QLabel* const costPerProcedureDetailLabel;
    QLabel* const currentDetailLabel;
    QLabel* const futureDetailLabel;

    // Under the saving: the life-cycle view, off until its check box is ticked.
    LifeCyclePanel* lifeCycleView = nullptr;  // made with the figures under the charts
    // Under the life-cycle view: the environmental view, off until its check box is ticked.
    EnvironmentPanel* environmentView = nullptr;  // made with the figures under the charts

    // Asks where to write an export of the comparison: the suggested file name and the
    // dialog's filter in, the chosen path out (empty: cancelled). A file dialog unless set.
    std::function<QString(const QString& suggestedName, const QString& filter)> chooseExportFile;

    // The field being edited, or none.
    QPointer<QLineEdit> activeField;

    // A tab's five result labels in the order they are filled: avg. CPP, capital,
    // cleaning, service, single use.
    const std::array<QLabel*, 5>& resultLabels(CalculationTab tab) const;

    // The report of what the screen shows: the chart area and the details of both
    // scenarios' last results, on a page sized after the window; with
    // `assumptionsPage`, followed by a page of every price the results used.
    QByteArray makeReport(bool assumptionsPage = false);

signals:
    // A calculate action of either tab has been shown: its labels, the details table
    // and both charts.
    void resultShown(CalculationTab tab);
    // The save dialog's save has been handled: the report written (or not) and its
    // record submitted to the store.
    void reportSaved();
    // An export of the comparison (or its committee pack) has been written to `path`, or has
    // failed (empty).
    void comparisonExported(const QString& path);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tabButtonPressed(CalculationTab tab);
    void chartButtonPressed();
    void detailsButtonPressed();
    void sensitivityButtonPressed();
    void addCaseButtonPressed();
    void subCaseButtonPressed();
    void calculateButtonPressed(CalculationTab tab);
    void editPriceButtonPressed();
    void dismissButonPressed();
    // One of the chart area, the details and the sensitivity view, its button lit.
    void showBelowTabs(QWidget* view);
    void shareButtonPressed();
    void saveReport(const std::string& name, const std::string& description, bool assumptionsPage);
    void exportComparison(CalculatorViewModel::ExportFormat format);
    // The committee pack of the comparison on screen, where the export dialog says.
    void saveCommitteePack();

    void buildFigures(QWidget* parent);
    void buildSensitivity(QWidget* parent);
    void showFigures();
    // The life-cycle view's settings and figures, and which view favours the proposal.
    void showLifeCycle(const FiguresText& texts, const ComparisonExport& compared);
    void lifeCycleEdited(CalculationTab tab);
    // The environmental view's settings and figures.
    void showEnvironment(const FiguresText& texts, const ComparisonExport& compared);
    void showNotes();
    void placeScenarios(bool wide);
    void nameControls();
    void connectPanel(ScenarioPanel& panel);
    // Copies what the panel holds into the view model's fields of its scenario.
    void storeInputs(const ScenarioPanel& panel);
    ScenarioPanel& panel(CalculationTab tab) const;
    // Fills both panels from the view model's fields (a reopened report's inputs).
    void showFields();
    void applyTabStyling();
    void updateTabImages();
    void layOutNow();
    void showCases();
    // The tab's result texts and spoken names in its panel and the details.
    void showResultTexts(CalculationTab tab);
    void showResult(CalculationTab tab);
    void showCharts(double currentCPP, double futureCPP, std::int64_t noOfcasesPerMonth);
    // The chart area in the screen's look.
    ChartAreaView* makeChartArea(QWidget* parent) const;
    // The report's chart picture, whatever the screen shows below its tabs.
    QPicture chartPicture(int screenWidth) const;
    void endEditing();
    void sendEvent(CalculatorEvent::Calculator event);

    QWidget* chartColumn;  // the toggle over the chart area and what it shows
    QVBoxLayout* chartAreaLayout;
    QGridLayout* scenarioGrid;
    bool wideLayout = false;

    // Under the chart area and the details: the saving (or extra cost) over three years
    // and per procedure, and the break-even points; hidden until both tabs have a result.
    QWidget* figuresView;
    QLabel* threeYearSavingLabel;
    QLabel* perProcedureSavingLabel;
    QLabel* breakEvenLabel;
    // While the life-cycle view is on: which view favours the proposal.
    QLabel* lifeCycleFavoursLabel;
};

Q_DECLARE_METATYPE(CalculationTab)
