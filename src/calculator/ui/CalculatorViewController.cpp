#include "calculator/ui/CalculatorViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "calculation/EnvironmentPreset.h"
#include "calculator/CharstsViewModel.h"
#include "calculator/ui/CalculationTabImage.h"
#include "calculator/ui/CalculatorShareMenu.h"
#include "calculator/ui/CalculatorStyle.h"
#include "calculator/ui/ChartAreaView.h"
#include "calculator/ui/ChartsModule.h"
#include "calculator/ui/CommitteePack.h"
#include "platform/ModuleLibrary.h"
#include "platform/TextKey.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Switch.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/SaveReportAlert.h"

using namespace CalculatorStyle;

namespace {

constexpr int tabHeight = 44;
// Room kept below the field being edited when it is scrolled into view.
constexpr int fieldVisibleMargin = 70;

// What a screen reader says before each result, in the order of
// ScenarioPanel::resultHeadingKeys.
const char* const resultSpokenKeys[] = {
    TextKey::accessibilityResultCPP, TextKey::accessibilityResultCapital,
    TextKey::accessibilityResultCleaning, TextKey::accessibilityResultService,
    TextKey::accessibilityResultSingleUse};

// A tab's result texts in the order they are filled.
std::array<QString, 5> inOrder(const CalculatorViewModel::ResultTexts& texts) {
    return {QString::fromStdString(texts.avgCPP), QString::fromStdString(texts.capital),
            QString::fromStdString(texts.cleaningCost), QString::fromStdString(texts.service),
            QString::fromStdString(texts.singleUse)};
}

QToolButton* imageButton(QWidget* parent, const char* image, int side) {
    auto* button = new QToolButton(parent);
    button->setIcon(ImageCatalogue::icon(image, QSize(side, side)));
    button->setIconSize(QSize(side, side));
    button->setAutoRaise(true);
    return button;
}

QToolButton* tabButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    // The picture is drawn at the button's size, so the button's own wish is ignored: the
    // two tabs share the row's width.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setFixedHeight(tabHeight);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

}  // namespace

using Share = ScenarioPanel::Share;

CalculatorViewController::CalculatorViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(imageButton(this, "back", 22)),
      titleLabel(PlainText::label(new QLabel(this))),
      editPriceButton(new QPushButton(this)),
      editPriceLabel(PlainText::label(new QLabel(editPriceButton))),
      shareButton(imageButton(this, "share", 24)),
      scrollView(new QScrollArea(this)),
      currentButton(tabButton(this)),
      futureButton(tabButton(this)),
      currentPanel(new ScenarioPanel(CalculationTab::current, this)),
      futurePanel(new ScenarioPanel(CalculationTab::future, this)),
      currentDigitalQNTextField(currentPanel->shareField(Share::digitalQN)),
      currentFiberTextField(currentPanel->shareField(Share::fiber)),
      currentVelmorSingleUseTextField(currentPanel->shareField(Share::velmoraSingleUse)),
      compititorLabel(currentPanel->compititorLabel()),
      currentCompititorReuseableTextField(currentPanel->shareField(Share::compititorReuseable)),
      currentCompititorSingleUseTextField(currentPanel->shareField(Share::compititorSingleUse)),
      casesPerMonthCurrentLabel(currentPanel->casesLabel()),
      currentSubButton(currentPanel->subButton()),
      currentNoOfcasesTextField(currentPanel->casesField()),
      currentAddButton(currentPanel->addButton()),
      currentServieContractLabel(currentPanel->serviceContractLabel()),
      currentServiceContractSwitch(currentPanel->serviceContractSwitch()),
      currentCalculateButton(currentPanel->calculateButton()),
      currentAVGTotalCPPHeadingLabel(currentPanel->resultHeadingLabels()[0]),
      currentAvgCPPLabel(currentPanel->resultLabels()[0]),
      currentCapitalHeadingLabel(currentPanel->resultHeadingLabels()[1]),
      currentCapitalLabel(currentPanel->resultLabels()[1]),
      currentCleaningHeadingLabel(currentPanel->resultHeadingLabels()[2]),
      currentCleaningCostLabel(currentPanel->resultLabels()[2]),
      currentServiceHeadingLabel(currentPanel->resultHeadingLabels()[3]),
      currentServiceLabel(currentPanel->resultLabels()[3]),
      currentSingleUseHeadingLabel(currentPanel->resultHeadingLabels()[4]),
      currentSingleUseLabel(currentPanel->resultLabels()[4]),
      futureDigitalQNTextField(futurePanel->shareField(Share::digitalQN)),
      futureFiberTextField(futurePanel->shareField(Share::fiber)),
      futureSingleUseTextField(futurePanel->shareField(Share::velmoraSingleUse)),
      casesPerMonthLabel(futurePanel->casesLabel()),
      futureSubButton(futurePanel->subButton()),
      futureNoOfcasesTextField(futurePanel->casesField()),
      futureAddButton(futurePanel->addButton()),
      futureServiceContractLabel(futurePanel->serviceContractLabel()),
      futureServiceContractSwitch(futurePanel->serviceContractSwitch()),
      futureCalculateButton(futurePanel->calculateButton()),
      futureAVGTotalCPPHeadingLabel(futurePanel->resultHeadingLabels()[0]),
      futureAvgCPPLabel(futurePanel->resultLabels()[0]),
      futureCapitalHeadingLabel(futurePanel->resultHeadingLabels()[1]),
      futureCapitalLabel(futurePanel->resultLabels()[1]),
      futureCleaningHeadingLabel(futurePanel->resultHeadingLabels()[2]),
      futureCleaningCostLabel(futurePanel->resultLabels()[2]),
      futureServiceHeadingLabel(futurePanel->resultHeadingLabels()[3]),
      futureServiceLabel(futurePanel->resultLabels()[3]),
      futureSingleUseHeadingLabel(futurePanel->resultHeadingLabels()[4]),
      futureSingleUseLabel(futurePanel->resultLabels()[4]),
      chartButton(new QPushButton(this)),
      detailsButton(new QPushButton(this)),
      sensitivityButton(new QPushButton(this)),
      detailsView(new DetailsPanel(this)),
      costPerProcedureDetailLabel(detailsView->costPerProcedureLabel()),
      currentDetailLabel(detailsView->columnLabel(CalculationTab::current)),
      futureDetailLabel(detailsView->columnLabel(CalculationTab::future)) {
    QPalette background = palette();
    background.setColor(QPalette::Window, ColorCatalogue::named("backgroundColor", Qt::white));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 10, 0);
    top->setSpacing(6);
    top->addWidget(backButton);
    top->addWidget(titleLabel, 1);
    top->addWidget(editPriceButton);
    top->addWidget(shareButton);
    layout->addLayout(top);
    layout->addWidget(scrollView, 1);

    titleLabel->setFont(screenTitleFont());
    titleLabel->setAlignment(Qt::AlignCenter);
    // Between the back, price and share buttons a long title ("Calculadora de costes")
    // takes two lines rather than being cut.
    titleLabel->setWordWrap(true);
    setTextColor(*titleLabel, "headingColor");

    // The currency text and a pencil, both on the button; clicks go to the button.
    auto* editPrice = new QHBoxLayout(editPriceButton);
    editPrice->setContentsMargins(10, 0, 8, 0);
    editPrice->setSpacing(4);
    auto* pencil = PlainText::label(new QLabel(editPriceButton));
    pencil->setPixmap(ImageCatalogue::pixmap("edit", QSize(18, 18)));
    editPrice->addWidget(editPriceLabel);
    editPrice->addWidget(pencil);
    for (QLabel* label : {editPriceLabel, pencil})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    editPriceLabel->setFont(FontCatalogue::boldSystemFont(15));
    setTextColor(*editPriceLabel, "blueColor");
    editPriceButton->setFixedHeight(34);
    editPriceButton->setMinimumWidth(60);
    editPriceButton->setCursor(Qt::PointingHandCursor);
    editPriceButton->setStyleSheet(
        QString("QPushButton { background-color: %1; border: 1px solid "
                "%2; border-radius: 8px; }")
            .arg(colorName("whiteColor", Qt::white), colorName("blueColor", Qt::blue)));
    connect(shareButton, &QToolButton::clicked, this,
            &CalculatorViewController::shareButtonPressed);
    CalculatorShareMenu::attach(
        *shareButton, [this] { return viewModel->texts(); },
        [this] { exportComparison(CalculatorViewModel::ExportFormat::workbook); },
        [this] { saveCommitteePack(); });

    auto* content = new QWidget;
    content->setObjectName("calculatorContent");
    scenarioGrid = new QGridLayout(content);
    scenarioGrid->setContentsMargins(margin, 4, margin, margin);
    scenarioGrid->setSpacing(0);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setWidgetResizable(true);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls inside, each scrolled into view as it comes.
    scrollView->setFocusPolicy(Qt::NoFocus);
    scrollView->setWidget(content);
    scrollView->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    // The chart and details toggle over the chart area: below the scenarios on a narrow
    // window, beside them on a wide one.
    chartColumn = new QWidget(content);
    auto* charts = new QVBoxLayout(chartColumn);
    charts->setSpacing(0);
    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(8);
    toggle->addWidget(chartButton);
    toggle->addWidget(detailsButton);
    toggle->addWidget(sensitivityButton);
    charts->addLayout(toggle);
    charts->addSpacing(10);

    chartAreaLayout = new QVBoxLayout;
    chartAreaLayout->addWidget(detailsView);
    buildSensitivity(chartColumn);
    chartAreaLayout->addWidget(sensitivityView);
    charts->addLayout(chartAreaLayout);
    buildFigures(chartColumn);
    charts->addSpacing(10);
    charts->addWidget(figuresView);
    charts->addSpacing(10);
    charts->addWidget(lifeCycleView);
    charts->addSpacing(10);
    charts->addWidget(environmentView);
    charts->addStretch(1);
    placeScenarios(false);

    connect(backButton, &QToolButton::clicked, this,
            &CalculatorViewController::dismissButonPressed);
    connect(editPriceButton, &QPushButton::clicked, this,
            &CalculatorViewController::editPriceButtonPressed);
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QToolButton* button = tab == CalculationTab::current ? currentButton : futureButton;
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, tab] { tabButtonPressed(tab); });
    }
    connect(chartButton, &QPushButton::clicked, this,
            &CalculatorViewController::chartButtonPressed);
    connect(detailsButton, &QPushButton::clicked, this,
            &CalculatorViewController::detailsButtonPressed);
    connect(sensitivityButton, &QPushButton::clicked, this,
            &CalculatorViewController::sensitivityButtonPressed);
    connect(detailsView, &DetailsPanel::exportRequested, this,
            &CalculatorViewController::exportComparison);

    // Keyboard: Escape goes back; Ctrl+Return calculates the selected scenario, wherever
    // the focus is; Ctrl+S saves the report, as the share button does.
    setEscapeButton(backButton);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { calculateButtonPressed(viewModel->selectedCalculationTab); });
    }
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] {
        if (shareButton->isEnabled()) shareButtonPressed();
    });
}

CalculatorViewController::~CalculatorViewController() = default;

bool CalculatorViewController::isWideLayout() const {
    return wideLayout;
}

ScenarioPanel& CalculatorViewController::panel(CalculationTab tab) const {
    return tab == CalculationTab::current ? *currentPanel : *futurePanel;
}

void CalculatorViewController::placeScenarios(bool wide) {
    wideLayout = wide;
    for (QWidget* part :
         {static_cast<QWidget*>(currentButton), static_cast<QWidget*>(futureButton),
          static_cast<QWidget*>(currentPanel), static_cast<QWidget*>(futurePanel), chartColumn})
        scenarioGrid->removeWidget(part);
    scenarioGrid->setHorizontalSpacing(4);
    scenarioGrid->addWidget(currentButton, 0, 0);
    scenarioGrid->addWidget(futureButton, 0, 1);
    if (wide) {
        // Each scenario under its own tab, the charts in a third column beside them.
        scenarioGrid->addWidget(currentPanel, 1, 0, Qt::AlignTop);
        scenarioGrid->addWidget(futurePanel, 1, 1, Qt::AlignTop);
        // In the scenarios' row, not spanning rows: a grid weighs the height of wrapped
        // texts (the figures under the charts) only for an item in one row.
        scenarioGrid->addWidget(chartColumn, 1, 2);
        chartColumn->layout()->setContentsMargins(margin, 0, 0, 0);
    } else {
        // The phone's column: the tabs over the selected scenario, the charts below.
        scenarioGrid->addWidget(currentPanel, 1, 0, 1, 2);
        scenarioGrid->addWidget(futurePanel, 1, 0, 1, 2);
        scenarioGrid->addWidget(chartColumn, 2, 0, 1, 2);
        chartColumn->layout()->setContentsMargins(0, 16, 0, 0);
    }
    scenarioGrid->setColumnStretch(0, 1);
    scenarioGrid->setColumnStretch(1, 1);
    scenarioGrid->setColumnStretch(2, wide ? 1 : 0);
    scenarioGrid->setRowStretch(3, 1);
}

void CalculatorViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    const bool wide = width() >= wideLayoutWidth;
    if (wide == wideLayout) return;
    placeScenarios(wide);
    if (isViewLoaded()) {
        applyTabStyling();
        layOutNow();
    }
}

void CalculatorViewController::buildFigures(QWidget* parent) {
    figuresView = new QWidget(parent);
    setArea(*figuresView, "figuresView", "whiteColor", 12);
    auto* layout = new QVBoxLayout(figuresView);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    threeYearSavingLabel = figureLabel(figuresView);
    threeYearSavingLabel->setObjectName("threeYearSavingLabel");
    perProcedureSavingLabel = figureLabel(figuresView);
    perProcedureSavingLabel->setObjectName("perProcedureSavingLabel");
    breakEvenLabel = figureLabel(figuresView, 13);
    breakEvenLabel->setObjectName("breakEvenLabel");
    lifeCycleFavoursLabel = figureLabel(figuresView, 13);
    lifeCycleFavoursLabel->setObjectName("lifeCycleFavoursLabel");
    for (QLabel* label :
         {threeYearSavingLabel, perProcedureSavingLabel, breakEvenLabel, lifeCycleFavoursLabel})
        layout->addWidget(label);
    figuresView->hide();

    lifeCycleView = new LifeCyclePanel(parent);
    connect(lifeCycleView, &LifeCyclePanel::enabledToggled, this, [this](bool on) {
        viewModel->setLifeCycleEnabled(on);
        showFigures();
        layOutNow();
    });
    connect(lifeCycleView, &LifeCyclePanel::settingsEdited, this,
            &CalculatorViewController::lifeCycleEdited);

    environmentView = new EnvironmentPanel(parent);
    connect(environmentView, &EnvironmentPanel::enabledToggled, this, [this](bool on) {
        viewModel->setEnvironmentEnabled(on);
        showFigures();
        layOutNow();
    });
    connect(environmentView, &EnvironmentPanel::presetChosen, this,
            [this](EnvironmentSettings::Preset preset) {
                viewModel->setEnvironmentSettings(EnvironmentPreset::settings(preset));
                showFigures();
            });
    connect(environmentView, &EnvironmentPanel::settingsEdited, this, [this] {
        viewModel->setEnvironmentSettings(
            environmentView->editedSettings(viewModel->environmentSettings()));
        showFigures();
    });
}

void CalculatorViewController::lifeCycleEdited(CalculationTab tab) {
    viewModel->setLifeCycleSettings(
        tab, lifeCycleView->editedSettings(tab, viewModel->lifeCycleSettings(tab)));
    showFigures();
}

void CalculatorViewController::buildSensitivity(QWidget* parent) {
    sensitivityView = new SensitivityPanel(parent);
    sensitivityView->hide();
}

void CalculatorViewController::viewDidLoad() {
    Q_ASSERT(viewModel);
    shareButton->setEnabled(saveReportViewModel != nullptr);
    connectPanel(*currentPanel);
    connectPanel(*futurePanel);
    QPointer<CalculatorViewController> self = this;
    viewModel->observer.casesChanged = [self] {
        if (self) self->showCases();
    };
    viewModel->observer.resultChanged = [self](CalculationTab tab) {
        if (self) self->showResult(tab);
    };
    viewModel->observer.onChartsChanged = [self](double current, double future,
                                                 std::int64_t cases) {
        if (self) self->showCharts(current, future, cases);
    };
    viewModel->observer.showToast = [self](const std::string& text) {
        if (self) self->showToast(QString::fromStdString(text), FontCatalogue::boldSystemFont(14));
    };
    viewModel->observer.fieldsChanged = [self] {
        if (self) self->showFields();
    };

    chartMainView = makeChartArea(chartColumn);
    chartAreaLayout->insertWidget(0, chartMainView);
    sensitivityView->loadTornado();

    viewModel->viewDidLoad();
    chartButtonPressed();
    applyTabStyling();
}

void CalculatorViewController::connectPanel(ScenarioPanel& panel) {
    const CalculationTab tab = panel.tab();
    connect(&panel, &ScenarioPanel::inputsChanged, this, [this, &panel] {
        storeInputs(panel);
        showNotes();
    });
    connect(&panel, &ScenarioPanel::casesEdited, this,
            [this](const QString& text) { viewModel->caseFieldDidEndEditing(text.toStdString()); });
    connect(&panel, &ScenarioPanel::casesStepped, this, [this](const QString& text, int step) {
        viewModel->caseFieldDidEndEditing(text.toStdString());
        if (step > 0) {
            viewModel->addCaseButtonPressed();
        } else {
            viewModel->subCaseButtonPressed();
        }
    });
    connect(&panel, &ScenarioPanel::addCasePressed, this,
            &CalculatorViewController::addCaseButtonPressed);
    connect(&panel, &ScenarioPanel::subCasePressed, this,
            &CalculatorViewController::subCaseButtonPressed);
    connect(&panel, &ScenarioPanel::calculatePressed, this,
            [this, tab] { calculateButtonPressed(tab); });
    connect(&panel, &ScenarioPanel::fieldFocused, this, [this, tab](QLineEdit* field) {
        // Side by side, the scenario being typed in is the selected one.
        if (tab != viewModel->selectedCalculationTab) tabButtonPressed(tab);
        activeField = field;
        scrollView->ensureWidgetVisible(field, margin, fieldVisibleMargin);
    });
    connect(&panel, &ScenarioPanel::fieldLeft, this, [this](QLineEdit* field) {
        if (activeField == field) activeField = nullptr;
    });
}

void CalculatorViewController::showFields() {
    using Share = ScenarioPanel::Share;
    // Copies: each field set is stored back into the view model as typing would be.
    const auto current = viewModel->currentFields;
    currentPanel->setFields({{Share::digitalQN, current.digitalQN},
                             {Share::fiber, current.fiber},
                             {Share::velmoraSingleUse, current.velmoraStoreSingleUse},
                             {Share::compititorReuseable, current.compititorReuseable},
                             {Share::compititorSingleUse, current.compititorSingleUse}},
                            current.noOfCases, current.serviceContract);
    const auto future = viewModel->futureFields;
    futurePanel->setFields({{Share::digitalQN, future.digitalQN},
                            {Share::fiber, future.fiber},
                            {Share::velmoraSingleUse, future.velmoraStoreSingleUse}},
                           future.noOfCases, future.serviceContract);
}

void CalculatorViewController::storeInputs(const ScenarioPanel& panel) {
    const auto text = [&panel](Share share) { return panel.shareText(share).toStdString(); };
    const std::string cases = panel.casesText().toStdString();
    if (panel.tab() == CalculationTab::current) {
        viewModel->currentFields = {
            text(Share::digitalQN),           text(Share::fiber),
            text(Share::velmoraSingleUse),    text(Share::compititorReuseable),
            text(Share::compititorSingleUse), cases,
            panel.serviceContract()};
    } else {
        viewModel->futureFields = {text(Share::digitalQN), text(Share::fiber),
                                   text(Share::velmoraSingleUse), cases, panel.serviceContract()};
    }
}

void CalculatorViewController::viewWillAppear() {
    const TextLookup& texts = viewModel->texts();
    editPriceButton->setText(QString());
    titleLabel->setText(QtText::of(texts, TextKey::calculatorScreenTitle));
    chartButton->setText(QtText::of(texts, TextKey::calculatorChartButton));
    detailsButton->setText(QtText::of(texts, TextKey::calculatorDetailsButton));
    currentPanel->updateTexts(texts);
    futurePanel->updateTexts(texts);
    detailsView->updateTexts(texts);
    backButton->setText(QString());
    shareButton->setText(QString());
    currentButton->setText("  ");
    futureButton->setText("  ");

    viewModel->viewWillAppear();
    editPriceLabel->setText(QString::fromStdString(viewModel->currencySymbol));
    // The button's own size hint knows nothing of the labels laid on it ("A$" is wider
    // than "€").
    editPriceButton->setMinimumWidth(
        std::max(60, editPriceButton->layout()->minimumSize().width()));
    chartMainView->updateTexts();
    sensitivityButton->setText(QtText::of(texts, TextKey::calculatorSensitivityButton));
    sensitivityButton->setAccessibleName(sensitivityButton->text());
    sensitivityView->updateTexts(texts, viewModel->currencySymbol);
    lifeCycleView->updateTexts(texts);
    environmentView->updateTexts(texts);
    showFigures();
    showNotes();
    nameControls();
}

void CalculatorViewController::nameControls() {
    const TextLookup& texts = viewModel->texts();
    backButton->setAccessibleName(QtText::of(texts, TextKey::accessibilityBack));
    editPriceButton->setAccessibleName(QtText::of(texts, TextKey::accessibilityEditPrices));
    editPriceLabel->setAccessibleName(QtText::of(texts, TextKey::accessibilityEditPrices));
    shareButton->setAccessibleName(QtText::of(texts, TextKey::accessibilitySaveReport));
    shareButton->setAccessibleDescription(
        QtText::of(texts, TextKey::accessibilitySaveReportDescription));
    currentButton->setAccessibleName(QtText::of(texts, TextKey::calculatorCurrentButton));
    futureButton->setAccessibleName(QtText::of(texts, TextKey::calculatorFutureButton));
    for (QToolButton* tab : {currentButton, futureButton})
        tab->setAccessibleDescription(QtText::of(texts, TextKey::accessibilityTabDescription));
    chartMainView->setAccessibleName(QtText::of(texts, TextKey::accessibilityChart));
    showResultTexts(CalculationTab::current);
    showResultTexts(CalculationTab::future);
}

void CalculatorViewController::viewDidAppear() {
    applyTabStyling();
}

bool CalculatorViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == currentButton || watched == futureButton)) {
        if (isViewLoaded()) updateTabImages();
    }
    return BaseViewController::eventFilter(watched, event);
}

void CalculatorViewController::applyTabStyling() {
    const CalculationTab selected = viewModel->selectedCalculationTab;
    currentPanel->setVisible(wideLayout || selected == CalculationTab::current);
    futurePanel->setVisible(wideLayout || selected == CalculationTab::future);
    for (QToolButton* button : {currentButton, futureButton}) {
        const bool isSelected = (button == currentButton) == (selected == CalculationTab::current);
        button->setStyleSheet(
            QString("QToolButton { background-color: %1; color: %2; border: none; "
                    "border-top-left-radius: 12px; border-top-right-radius: 12px; padding: 0; }")
                .arg(colorName(isSelected ? "blueColor" : "buttonInactiveColor", Qt::gray),
                     colorName(isSelected ? "whiteColor" : "blueColor", Qt::white)));
    }
    updateTabImages();
}

void CalculatorViewController::updateTabImages() {
    const std::string language = viewModel->texts().languageCode();
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QToolButton* button = tab == CalculationTab::current ? currentButton : futureButton;
        // The picture fills the button, whatever width the layout gives it.
        const QSize size = button->size();
        button->setIcon(CalculationTabImage::pixmap(tab, tab == viewModel->selectedCalculationTab,
                                                    language, size));
        button->setIconSize(size);
    }
}

void CalculatorViewController::tabButtonPressed(CalculationTab tab) {
    if (tab == CalculationTab::current) {
        viewModel->currentButtonPressed();
    } else {
        viewModel->futureButtonPressed();
    }
    applyTabStyling();
}

void CalculatorViewController::chartButtonPressed() {
    showBelowTabs(chartMainView);
}

void CalculatorViewController::detailsButtonPressed() {
    showBelowTabs(detailsView);
}

void CalculatorViewController::sensitivityButtonPressed() {
    showBelowTabs(sensitivityView);
}

void CalculatorViewController::showBelowTabs(QWidget* view) {
    const std::pair<QWidget*, QPushButton*> choices[] = {{chartMainView, chartButton},
                                                         {detailsView, detailsButton},
                                                         {sensitivityView, sensitivityButton}};
    for (const auto& [shown, button] : choices) {
        shown->setVisible(shown == view);
        setButtonColor(*button, shown == view ? "enableButtonColor" : "disableButtonColor");
    }
    layOutNow();
}

void CalculatorViewController::layOutNow() {
    // A picture of the chart area or the details may be taken right after a change,
    // before the event loop would run the layout requests: the content takes its new
    // minimum at once, and the scroll area, told so, gives it that height.
    scrollView->widget()->layout()->activate();
    QCoreApplication::sendPostedEvents(scrollView->viewport(), QEvent::LayoutRequest);
}

// Either tab's + and −. A count typed and not yet confirmed is taken first, so they step
// from what the field shows.
void CalculatorViewController::addCaseButtonPressed() {
    endEditing();
    viewModel->addCaseButtonPressed();
}

void CalculatorViewController::subCaseButtonPressed() {
    endEditing();
    viewModel->subCaseButtonPressed();
}

void CalculatorViewController::calculateButtonPressed(CalculationTab tab) {
    endEditing();
    viewModel->calculateButtonPressed(tab);
}

void CalculatorViewController::editPriceButtonPressed() {
    endEditing();
    sendEvent(CalculatorEvent::Calculator::editPrice(viewModel->selectedCalculationTab,
                                                     viewModel->canUserEditPrice));
}

void CalculatorViewController::dismissButonPressed() {
    sendEvent(CalculatorEvent::Calculator::dismiss());
}

void CalculatorViewController::endEditing() {
    // Losing the focus ends the edit: a changed case field applies its count.
    if (activeField) activeField->clearFocus();
}

void CalculatorViewController::showCases() {
    currentPanel->showCases(QString::fromStdString(viewModel->currentFields.noOfCases));
    futurePanel->showCases(QString::fromStdString(viewModel->futureFields.noOfCases));
}

const std::array<QLabel*, 5>& CalculatorViewController::resultLabels(CalculationTab tab) const {
    return panel(tab).resultLabels();
}

void CalculatorViewController::showResultTexts(CalculationTab tab) {
    const bool isCurrent = tab == CalculationTab::current;
    const std::array<QString, 5> texts =
        inOrder(isCurrent ? viewModel->currentResult : viewModel->futureResult);
    const std::array<QString, 5> spoken =
        inOrder(isCurrent ? viewModel->currentSpoken : viewModel->futureSpoken);
    const QString pattern =
        QtText::of(viewModel->texts(), isCurrent ? TextKey::accessibilityScenarioCurrent
                                                 : TextKey::accessibilityScenarioFuture);
    std::array<QString, 5> names;
    for (size_t row = 0; row < names.size(); ++row) {
        const QString amount =
            spoken[row].isEmpty() ? QtText::of(viewModel->texts(), TextKey::accessibilityResultNone)
                                  : spoken[row];
        names[row] = pattern.arg(QtText::of(viewModel->texts(), resultSpokenKeys[row]), amount);
    }
    panel(tab).showResult(texts, names);
    detailsView->showResult(tab, texts, names);
}

void CalculatorViewController::showResult(CalculationTab tab) {
    showResultTexts(tab);
    editPriceButton->setEnabled(true);
    showFigures();
    showNotes();
    layOutNow();
    emit resultShown(tab);
}

void CalculatorViewController::showFigures() {
    const FiguresText texts = viewModel->figuresText();
    const ComparisonExport& compared = viewModel->comparisonExport();
    const auto savings = compared.savings();
    const auto missing = compared.missing();
    // Without a saving, the reason once both tabs have been calculated or one refused.
    const bool said = savings || (missing && missing->why != ComparisonExport::Gap::notCalculated);
    figuresView->setVisible(said);
    if (said) {
        const std::vector<std::string> lines = texts.comparisonLines(compared);
        setFigureText(*threeYearSavingLabel, lines[0]);
        perProcedureSavingLabel->setVisible(savings.has_value());
        breakEvenLabel->setVisible(savings.has_value());
        if (savings) {
            setFigureText(*perProcedureSavingLabel, lines[1]);
            std::string breakEven;
            for (size_t line = 2; line < lines.size(); ++line)
                breakEven += (breakEven.empty() ? "" : "\n") + lines[line];
            setFigureText(*breakEvenLabel, breakEven);
        }
    }
    sensitivityView->showFigures(texts, savings, compared.sensitivity, compared.tornado,
                                 compared.exactSavingPerProcedure);
    showLifeCycle(texts, compared);
    showEnvironment(texts, compared);
}

void CalculatorViewController::showEnvironment(const FiguresText& texts,
                                               const ComparisonExport& compared) {
    const bool on = viewModel->environmentEnabled();
    const QSignalBlocker quiet(environmentView);
    environmentView->showEnabled(on);
    if (!on) return;
    environmentView->showSettings(viewModel->environmentSettings());
    const auto lines = texts.environmentSection(compared);
    // The title is the check box's; the rest are the view's lines.
    environmentView->showFigures(lines.empty() ? lines
                                               : std::vector(lines.begin() + 1, lines.end()));
}

void CalculatorViewController::showLifeCycle(const FiguresText& texts,
                                             const ComparisonExport& compared) {
    const bool on = viewModel->lifeCycleEnabled();
    const QSignalBlocker quiet(lifeCycleView);
    lifeCycleView->showEnabled(on);
    const auto favours = on ? texts.lifeCycleFavours(compared) : std::nullopt;
    lifeCycleFavoursLabel->setVisible(favours.has_value());
    if (favours) setFigureText(*lifeCycleFavoursLabel, *favours);
    if (!on) return;
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        lifeCycleView->showSettings(tab, viewModel->lifeCycleSettings(tab));
        lifeCycleView->showFigures(tab, texts.lifeCycleScenario(compared, tab));
    }
}

void CalculatorViewController::showNotes() {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QStringList lines;
        for (const auto& note : viewModel->inputNotes(tab))
            lines << QString::fromStdString(note);
        panel(tab).showNotes(lines);
    }
}

void CalculatorViewController::exportComparison(CalculatorViewModel::ExportFormat format) {
    endEditing();
    const QString name = QString::fromStdString(viewModel->exportLocation(format).string());
    const QString filter = QString::fromStdString(CalculatorViewModel::exportFilter(format));
    const QString path = chooseExportFile
                             ? chooseExportFile(name, filter)
                             : QFileDialog::getSaveFileName(this, QString(), name, filter);
    if (path.isEmpty()) return;
    const auto written = viewModel->exportComparison(format, path.toStdString());
    showToast(QString::fromStdString(viewModel->exportOutcome(written)),
              FontCatalogue::boldSystemFont(14));
    emit comparisonExported(written ? path : QString());
}

void CalculatorViewController::saveCommitteePack() {
    endEditing();
    const QString name = QString::fromStdString(viewModel->committeePackLocation().string());
    const QString filter = QStringLiteral("PDF (*.pdf)");
    const QString path = chooseExportFile
                             ? chooseExportFile(name, filter)
                             : QFileDialog::getSaveFileName(this, QString(), name, filter);
    if (path.isEmpty()) return;
    const auto written = viewModel->saveCommitteePack(
        CommitteePack::pdf(viewModel->committeePack()).toStdString(), path.toStdString());
    showToast(QString::fromStdString(viewModel->committeePackOutcome(written)),
              FontCatalogue::boldSystemFont(14));
    emit comparisonExported(written ? path : QString());
}

void CalculatorViewController::showCharts(double currentCPP, double futureCPP,
                                          std::int64_t noOfcasesPerMonth) {
    chartMainView->updateCostPerProcedureChart(currentCPP, futureCPP);
    chartMainView->updateThreeYearChart(noOfcasesPerMonth, currentCPP, futureCPP);
}

ChartAreaView* CalculatorViewController::makeChartArea(QWidget* parent) const {
    // Without the charts module (its failure logged once) the area stays empty and the
    // figures are still read in the results and the details.
    auto* charts = ModuleLibrary::load<ChartsModule>();
    ChartAreaView* area =
        charts ? charts->makeChartArea(viewModel->selectedCountry(), viewModel->texts(), parent)
               : new ChartAreaView(parent);
    setArea(*area, "chartMainView", "whiteColor", 12);
    area->setContentsMargins(8, 10, 8, 10);
    return area;
}

// The chart area is drawn anew for the report, with the figures of the last calculations:
// the one on screen may be hidden behind the details or the sensitivity, and a hidden
// widget keeps the layout of when it was last shown.
QPicture CalculatorViewController::chartPicture(int screenWidth) const {
    const std::unique_ptr<ChartAreaView> area(makeChartArea(nullptr));
    area->updateTexts();
    const ScenarioComparison figures = viewModel->comparison();
    area->updateCostPerProcedureChart(figures.currentCPP, figures.futureCPP);
    area->updateThreeYearChart(figures.noOfcasesPerMonth, figures.currentCPP, figures.futureCPP);
    // As wide as on a screen of that width, whether a scroll bar shows there or not.
    const int width = screenWidth - 2 * margin;
    const int height =
        area->hasHeightForWidth() ? area->heightForWidth(width) : area->sizeHint().height();
    return PDFCreator::recordingLaidOut(*area, QSize(width, height));
}

void CalculatorViewController::sendEvent(CalculatorEvent::Calculator event) {
    if (didSendEventClosure) didSendEventClosure(event);
}

void CalculatorViewController::shareButtonPressed() {
    QPointer<CalculatorViewController> self = this;
    present(SaveReportAlert::makeWithAssumptionsOption(
        viewModel->texts(),
        [self](const std::string& name, const std::string& description, bool assumptionsPage) {
            if (self) self->saveReport(name, description, assumptionsPage);
        }));
}

void CalculatorViewController::saveReport(const std::string& name, const std::string& description,
                                          bool assumptionsPage) {
    if (!saveReportViewModel) return;
    saveReportViewModel->save(
        name, description,
        [this, assumptionsPage] {
            return std::optional<std::string>(makeReport(assumptionsPage).toStdString());
        },
        [this](const std::string& text) {
            showToast(QString::fromStdString(text), FontCatalogue::boldSystemFont(14));
        });
    emit reportSaved();
}

QByteArray CalculatorViewController::makeReport(bool assumptionsPage) {
    // The window stands for the phone's screen, so a report does not depend on the
    // monitor.
    // Side by side on a wide window, the page stays the phone's.
    const QSizeF screen = window()->size().isEmpty() || wideLayout ? PDFCreator::defaultScreenSize
                                                                   : QSizeF(window()->size());
    const TextLookup& texts = viewModel->texts();
    const QPicture details =
        ContentView::picture(int(screen.width()), texts, inOrder(viewModel->currentResult),
                             inOrder(viewModel->futureResult));
    const QPicture chart = chartPicture(int(screen.width()));
    PDFCreator creator(texts, chart, QString(), details, screen);
    // The page after the first says what was compared, with the assumptions when chosen.
    const ReportAssumptions pages = viewModel->reportPages(assumptionsPage);
    creator.assumptionsTitle = QString::fromStdString(pages.title);
    for (const auto& section : pages.sections) {
        QStringList lines;
        for (const auto& line : section.lines)
            lines << QString::fromStdString(line);
        creator.assumptions.emplace_back(QString::fromStdString(section.title), lines);
    }
    return creator.makePDFData();
}
