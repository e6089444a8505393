#pragma once

#include <QList>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "calculator/CalculatorViewModel.h"
#include "calculator/ui/CalculatorEvent.h"
#include "platform/ui/BaseViewController.h"
#include "reports/SaveReportViewModel.h"

class ChartAreaView;
class QByteArray;
class QGridLayout;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Switch;

// The flexible-ureteroscopy calculator: two tabs (current and future scenario), each with
// its share and case fields, service-contract switch, calculate button and five result
// labels; below them the chart area (`chartMainView`) or the details table of both
// scenarios; the edit-price button, the share button (disabled until reports can be
// saved) and back. It turns the view model's state into widgets and widget events into
// view-model calls; the price form and going back are its coordinator's, told through
// didSendEventClosure. The coordinator sets `viewModel` before the screen is loaded.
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

    QToolButton* backButton;
    QLabel* titleLabel;
    QPushButton* editPriceButton;
    QLabel* editPriceLabel;  // on the edit-price button: the currency text
    QToolButton* shareButton;
    QScrollArea* scrollView;
    QToolButton* currentButton;
    QToolButton* futureButton;

    // The current tab.
    QWidget* currentView;
    QLabel* currentDigitalQNCaptionLabel;
    QLineEdit* currentDigitalQNTextField;
    QLabel* currentFiberCaptionLabel;
    QLineEdit* currentFiberTextField;
    QLabel* currentVelmorSingleUseCaptionLabel;
    QLineEdit* currentVelmorSingleUseTextField;
    QLabel* compititorLabel;
    QLabel* currentCompititorReuseableCaptionLabel;
    QLineEdit* currentCompititorReuseableTextField;
    QLabel* currentCompititorSingleUseCaptionLabel;
    QLineEdit* currentCompititorSingleUseTextField;
    QLabel* casesPerMonthCurrentLabel;
    QToolButton* currentSubButton;
    QLineEdit* currentNoOfcasesTextField;
    QToolButton* currentAddButton;
    QLabel* currentServieContractLabel;
    Switch* currentServiceContractSwitch;
    QPushButton* currentCalculateButton;
    QWidget* currentResultView;
    QLabel* currentAVGTotalCPPHeadingLabel;
    QLabel* currentAvgCPPLabel;
    QLabel* currentCapitalHeadingLabel;
    QLabel* currentCapitalLabel;
    QLabel* currentCleaningHeadingLabel;
    QLabel* currentCleaningCostLabel;
    QLabel* currentServiceHeadingLabel;
    QLabel* currentServiceLabel;
    QLabel* currentSingleUseHeadingLabel;
    QLabel* currentSingleUseLabel;

    // The future tab.
    QWidget* futureView;
    QLabel* futureDigitalQNCaptionLabel;
    QLineEdit* futureDigitalQNTextField;
    QLabel* futureFiberCaptionLabel;
    QLineEdit* futureFiberTextField;
    QLabel* futureSingleUseCaptionLabel;
    QLineEdit* futureSingleUseTextField;
    QLabel* casesPerMonthLabel;
    QToolButton* futureSubButton;
    QLineEdit* futureNoOfcasesTextField;
    QToolButton* futureAddButton;
    QLabel* futureServiceContractLabel;
    Switch* futureServiceContractSwitch;
    QPushButton* futureCalculateButton;
    QWidget* futureResultView;
    QLabel* futureAVGTotalCPPHeadingLabel;
    QLabel* futureAvgCPPLabel;
    QLabel* futureCapitalHeadingLabel;
    QLabel* futureCapitalLabel;
    QLabel* futureCleaningHeadingLabel;
    QLabel* futureCleaningCostLabel;
    QLabel* futureServiceHeadingLabel;
    QLabel* futureServiceLabel;
    QLabel* futureSingleUseHeadingLabel;
    QLabel* futureSingleUseLabel;

    // Below the tabs: the chart area or the details of both scenarios.
    QPushButton* chartButton;
    QPushButton* detailsButton;
    QWidget* chartColumn;                    // the toggle over the chart area
    ChartAreaView* chartMainView = nullptr;  // made when the screen is loaded
    QWidget* detailsView;
    QWidget* contentView;  // the details table inside detailsView
    QLabel* costPerProcedureDetailLabel;
    QLabel* currentDetailLabel;
    QLabel* futureDetailLabel;
    // Per row of the details table, in the order avg. CPP, capital, cleaning, service,
    // single use.
    std::array<QLabel*, 5> detailHeadingLabels{};
    std::array<QLabel*, 5> currentDetailValueLabels{};
    std::array<QLabel*, 5> futureDetailValueLabels{};

    // Beside Chart and Details: how the saving moves with MTR and the case volume.
    QPushButton* sensitivityButton;
    QWidget* sensitivityView;
    QLabel* sensitivityTitleLabel;
    QLabel* sensitivityEmptyLabel;  // until both tabs have a result
    QLabel* sensitivityBaseLabel;
    QLabel* sensitivityBaseValueLabel;
    // The rows of Sensitivity::table: MTR -50 % to +50 %, then cases.
    std::array<QLabel*, 8> sensitivityRowLabels{};
    std::array<QLabel*, 8> sensitivityValueLabels{};

    // Under the chart area and the details: the saving (or extra cost) over three years
    // and per procedure, and the break-even volume; empty until both tabs have a result.
    QWidget* figuresView;
    QLabel* threeYearSavingLabel;
    QLabel* perProcedureSavingLabel;
    QLabel* breakEvenLabel;

    // In the details view: the comparison written to a file the user chooses.
    QPushButton* exportCsvButton;
    QPushButton* exportJsonButton;
    // Asks where to write an export: the suggested file name and the dialog's filter
    // in, the chosen path out (empty: cancelled). A file dialog unless set.
    std::function<QString(const QString& suggestedName, const QString& filter)> chooseExportFile;

    // Below each tab's inputs: what may be a slip in them (never changes a figure).
    QLabel* currentNotesLabel;
    QLabel* futureNotesLabel;

    // The field being edited, or none.
    QPointer<QLineEdit> activeField;

    // A tab's five result labels in the order they are filled: avg. CPP, capital,
    // cleaning, service, single use.
    std::array<QLabel*, 5> resultLabels(CalculationTab tab) const;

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
    // An export of the comparison has been written to `path`, or has failed (empty).
    void comparisonExported(const QString& path);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void currentButtonPressed();
    void futureButtonPressed();
    void chartButtonPressed();
    void detailsButtonPressed();
    void addCaseButtonPressed();
    void subCaseButtonPressed();
    void addFutureCaseButtonPressed();
    void subFutureCaseButtonPressed();
    void currentCalculateButtonPressed();
    void futureCalculateButtonPressed();
    void editPriceButtonPressed();
    void dismissButonPressed();
    void sensitivityButtonPressed();
    // One of the chart area, the details and the sensitivity view, its button lit.
    void showBelowTabs(QWidget* view);
    void shareButtonPressed();
    void saveReport(const std::string& name, const std::string& description, bool assumptionsPage);
    void exportComparison(bool csv);

    void buildCurrentTab();
    void buildFutureTab();
    void buildDetails();
    void buildFigures(QWidget* parent);
    void buildSensitivity(QWidget* parent);
    void showFigures();
    void showNotes();
    void placeScenarios(bool wide);
    QString localizedText(const char* key) const;
    void nameControls();
    void nameResults(CalculationTab tab);
    void connectFields();
    // Each input field with the view model's text it edits.
    std::array<std::pair<QLineEdit*, std::string*>, 10> fieldTexts();
    void showFields();
    QList<QLineEdit*> fields(CalculationTab tab) const;
    void applyTabStyling();
    void updateTabImages();
    void layOutNow();
    void showCases();
    void showResult(CalculationTab tab);
    void showCharts(double currentCPP, double futureCPP, std::int64_t noOfcasesPerMonth);
    // The chart area, from the charts module, in the screen's look.
    ChartAreaView* makeChartArea(QWidget* parent) const;
    // The report's chart picture, whatever the screen shows below its tabs.
    QImage chartPicture(int screenWidth) const;
    void endEditing();
    void sendEvent(CalculatorEvent::Calculator event);

    QVBoxLayout* chartAreaLayout;
    QGridLayout* scenarioGrid;
    bool wideLayout = false;
};

Q_DECLARE_METATYPE(CalculationTab)
