#include "calculator/ui/CalculatorViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "calculator/CharstsViewModel.h"
#include "calculator/ui/CalculationTabImage.h"
#include "calculator/ui/ChartAreaView.h"
#include "calculator/ui/ChartsModule.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/Switch.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/SaveReportAlert.h"

namespace {

constexpr int margin = 14;
constexpr int tabHeight = 44;
constexpr int fieldWidth = 72;
constexpr int fieldHeight = 34;
// Wide enough for a currency text and eight digits, so a result is never cut short.
constexpr int amountWidth = 100;
constexpr int detailAmountWidth = 76;
// Room kept below the field being edited when it is scrolled into view.
constexpr int fieldVisibleMargin = 70;

// What a screen reader says before each result, in the order of resultHeadingKeys.
const char* const resultSpokenKeys[] = {
    "Accessibility.Result.CPP", "Accessibility.Result.Capital", "Accessibility.Result.Cleaning",
    "Accessibility.Result.Service", "Accessibility.Result.SingleUse"};

const char* const resultHeadingKeys[] = {"Calcualtro.AVG.Total.CPP", "Calcualtro.Capital",
                                         "Calcualtro.Cleaning.And.Reprocessing",
                                         "Calcualtro.Service", "Calcualtro.Single.Use"};

QString colorName(const char* name, const QColor& fallback) {
    return ColorCatalogue::named(name, fallback).name();
}

void setTextColor(QWidget& widget, const char* name) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named(name, Qt::black));
    widget.setPalette(palette);
}

// A widget whose style sheet draws its background: a rounded area in a named colour.
void setArea(QWidget& area, const char* objectName, const char* color, int radius) {
    area.setObjectName(objectName);
    area.setAttribute(Qt::WA_StyledBackground);
    area.setStyleSheet(QString("#%1 { background-color: %2; border-radius: %3px; }")
                           .arg(objectName, colorName(color, Qt::white))
                           .arg(radius));
}

// A button in a named background colour with a white title.
void setButtonColor(QAbstractButton& button, const char* color) {
    button.setStyleSheet(
        QString("QAbstractButton { background-color: %1; color: white; "
                "border: none; border-radius: 8px; font-weight: bold; "
                "font-size: 15px; padding: 8px; }"
                "QAbstractButton:focus { border: 2px solid %2; }")
            .arg(colorName(color, Qt::gray), colorName("headingColor", Qt::black)));
}

QLabel* caption(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(FontCatalogue::systemFont(13));
    setTextColor(*label, "primaryTextColor");
    return label;
}

QLineEdit* numberField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setFixedSize(fieldWidth, fieldHeight);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

// A share: its caption, the field and a percent sign.
QHBoxLayout* shareRow(QWidget* parent, QLabel*& label, QLineEdit*& field) {
    label = caption(parent);
    field = numberField(parent);
    auto* percent = new QLabel("%", parent);
    setTextColor(*percent, "secondaryTextColor");
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label, 1);
    row->addWidget(field);
    row->addWidget(percent);
    return row;
}

QToolButton* caseButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setFixedSize(fieldHeight, fieldHeight);
    // The field keeps the focus while the count is stepped.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QString("QToolButton { background-color: %1; color: %2; border: none; "
                "border-radius: 8px; font-weight: bold; font-size: 20px; }")
            .arg(colorName("whiteColor", Qt::white), colorName("blueColor", Qt::blue)));
    return button;
}

// Cases per month: caption, −, the field, +.
QHBoxLayout* casesRow(QWidget* parent, QLabel*& label, QToolButton*& sub, QLineEdit*& field,
                      QToolButton*& add) {
    label = caption(parent);
    sub = caseButton(parent);
    field = numberField(parent);
    field->setAlignment(Qt::AlignCenter);
    add = caseButton(parent);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label, 1);
    row->addWidget(sub);
    row->addWidget(field);
    row->addWidget(add);
    return row;
}

QHBoxLayout* switchRow(QWidget* parent, QLabel*& label, Switch*& serviceSwitch) {
    label = caption(parent);
    serviceSwitch = new Switch(parent);
    auto* row = new QHBoxLayout;
    row->addWidget(label, 1);
    row->addWidget(serviceSwitch);
    return row;
}

QPushButton* calculateButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setMinimumHeight(44);
    setButtonColor(*button, "blueColor");
    return button;
}

// The five results of a tab on a white area: heading and amount per row.
QWidget* resultView(QWidget* parent, const char* objectName, std::array<QLabel**, 5> headings,
                    std::array<QLabel**, 5> values) {
    auto* view = new QWidget(parent);
    setArea(*view, objectName, "whiteColor", 10);
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    for (int row = 0; row < 5; ++row) {
        *headings[row] = caption(view);
        *values[row] = new QLabel(view);
        (*values[row])->setFont(FontCatalogue::boldSystemFont(15));
        (*values[row])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*values[row])->setMinimumWidth(amountWidth);
        setTextColor(**values[row], "headingColor");
        grid->addWidget(*headings[row], row, 0);
        grid->addWidget(*values[row], row, 1);
    }
    (*headings[0])->setFont(FontCatalogue::boldSystemFont(13));
    return view;
}

// Notes beside the inputs: small, in the error colour, hidden while there are none.
QLabel* noteLabel(QWidget* parent) {
    auto* label = caption(parent);
    label->setFont(FontCatalogue::systemFont(12));
    setTextColor(*label, "errorColor");
    label->hide();
    return label;
}

// A figure line under the charts and in the sensitivity table; what it says is also
// what a screen reader reads.
QLabel* figureLabel(QWidget* parent, int size = 14) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(FontCatalogue::boldSystemFont(size));
    setTextColor(*label, "headingColor");
    return label;
}

void setFigureText(QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
    label.setAccessibleName(label.text());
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

CalculatorViewController::CalculatorViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(imageButton(this, "back", 22)),
      titleLabel(new QLabel(this)),
      editPriceButton(new QPushButton(this)),
      editPriceLabel(new QLabel(editPriceButton)),
      shareButton(imageButton(this, "share", 24)),
      scrollView(new QScrollArea(this)) {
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
    setTextColor(*titleLabel, "headingColor");

    // The currency text and a pencil, both on the button; clicks go to the button.
    auto* editPrice = new QHBoxLayout(editPriceButton);
    editPrice->setContentsMargins(10, 0, 8, 0);
    editPrice->setSpacing(4);
    auto* pencil = new QLabel(editPriceButton);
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

    currentButton = tabButton(content);
    futureButton = tabButton(content);
    currentView = new QWidget(content);
    futureView = new QWidget(content);
    buildCurrentTab();
    buildFutureTab();

    // The chart and details toggle over the chart area: below the scenarios on a narrow
    // window, beside them on a wide one.
    chartColumn = new QWidget(content);
    auto* charts = new QVBoxLayout(chartColumn);
    charts->setSpacing(0);
    chartButton = new QPushButton(chartColumn);
    detailsButton = new QPushButton(chartColumn);
    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(8);
    toggle->addWidget(chartButton);
    toggle->addWidget(detailsButton);
    sensitivityButton = new QPushButton(chartColumn);
    toggle->addWidget(sensitivityButton);
    charts->addLayout(toggle);
    charts->addSpacing(10);

    chartAreaLayout = new QVBoxLayout;
    detailsView = new QWidget(chartColumn);
    buildDetails();
    chartAreaLayout->addWidget(detailsView);
    buildSensitivity(chartColumn);
    chartAreaLayout->addWidget(sensitivityView);
    charts->addLayout(chartAreaLayout);
    buildFigures(chartColumn);
    charts->addSpacing(10);
    charts->addWidget(figuresView);
    charts->addStretch(1);
    placeScenarios(false);

    connect(backButton, &QToolButton::clicked, this,
            &CalculatorViewController::dismissButonPressed);
    connect(editPriceButton, &QPushButton::clicked, this,
            &CalculatorViewController::editPriceButtonPressed);
    currentButton->installEventFilter(this);
    futureButton->installEventFilter(this);
    connect(currentButton, &QToolButton::clicked, this,
            &CalculatorViewController::currentButtonPressed);
    connect(futureButton, &QToolButton::clicked, this,
            &CalculatorViewController::futureButtonPressed);
    connect(chartButton, &QPushButton::clicked, this,
            &CalculatorViewController::chartButtonPressed);
    connect(detailsButton, &QPushButton::clicked, this,
            &CalculatorViewController::detailsButtonPressed);
    connect(sensitivityButton, &QPushButton::clicked, this,
            &CalculatorViewController::sensitivityButtonPressed);
    connect(exportCsvButton, &QPushButton::clicked, this, [this] { exportComparison(true); });
    connect(exportJsonButton, &QPushButton::clicked, this, [this] { exportComparison(false); });
    connect(currentAddButton, &QToolButton::clicked, this,
            &CalculatorViewController::addCaseButtonPressed);
    connect(currentSubButton, &QToolButton::clicked, this,
            &CalculatorViewController::subCaseButtonPressed);
    connect(futureAddButton, &QToolButton::clicked, this,
            &CalculatorViewController::addFutureCaseButtonPressed);
    connect(futureSubButton, &QToolButton::clicked, this,
            &CalculatorViewController::subFutureCaseButtonPressed);
    connect(currentCalculateButton, &QPushButton::clicked, this,
            &CalculatorViewController::currentCalculateButtonPressed);
    connect(futureCalculateButton, &QPushButton::clicked, this,
            &CalculatorViewController::futureCalculateButtonPressed);

    // Keyboard: Escape goes back; Ctrl+Return calculates the selected scenario, wherever
    // the focus is; Ctrl+S saves the report, as the share button does.
    setEscapeButton(backButton);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            if (viewModel->selectedCalculationTab == CalculationTab::current) {
                currentCalculateButtonPressed();
            } else {
                futureCalculateButtonPressed();
            }
        });
    }
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] {
        if (shareButton->isEnabled()) shareButtonPressed();
    });
}

CalculatorViewController::~CalculatorViewController() = default;

bool CalculatorViewController::isWideLayout() const {
    return wideLayout;
}

void CalculatorViewController::placeScenarios(bool wide) {
    wideLayout = wide;
    for (QWidget* part : {static_cast<QWidget*>(currentButton), static_cast<QWidget*>(futureButton),
                          currentView, futureView, chartColumn})
        scenarioGrid->removeWidget(part);
    scenarioGrid->setHorizontalSpacing(4);
    scenarioGrid->addWidget(currentButton, 0, 0);
    scenarioGrid->addWidget(futureButton, 0, 1);
    if (wide) {
        // Each scenario under its own tab, the charts in a third column beside them.
        scenarioGrid->addWidget(currentView, 1, 0, Qt::AlignTop);
        scenarioGrid->addWidget(futureView, 1, 1, Qt::AlignTop);
        // In the scenarios' row, not spanning rows: a grid weighs the height of wrapped
        // texts (the figures under the charts) only for an item in one row.
        scenarioGrid->addWidget(chartColumn, 1, 2);
        chartColumn->layout()->setContentsMargins(margin, 0, 0, 0);
    } else {
        // The phone's column: the tabs over the selected scenario, the charts below.
        scenarioGrid->addWidget(currentView, 1, 0, 1, 2);
        scenarioGrid->addWidget(futureView, 1, 0, 1, 2);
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

void CalculatorViewController::buildCurrentTab() {
    setArea(*currentView, "currentView", "disableViewBackgroundColor", 12);
    auto* layout = new QVBoxLayout(currentView);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(8);
    layout->addLayout(
        shareRow(currentView, currentDigitalQNCaptionLabel, currentDigitalQNTextField));
    layout->addLayout(shareRow(currentView, currentFiberCaptionLabel, currentFiberTextField));
    layout->addLayout(
        shareRow(currentView, currentVelmorSingleUseCaptionLabel, currentVelmorSingleUseTextField));
    compititorLabel = new QLabel(currentView);
    compititorLabel->setFont(FontCatalogue::boldSystemFont(14));
    setTextColor(*compititorLabel, "headingColor");
    layout->addSpacing(4);
    layout->addWidget(compititorLabel);
    layout->addLayout(shareRow(currentView, currentCompititorReuseableCaptionLabel,
                               currentCompititorReuseableTextField));
    layout->addLayout(shareRow(currentView, currentCompititorSingleUseCaptionLabel,
                               currentCompititorSingleUseTextField));
    layout->addSpacing(4);
    layout->addLayout(casesRow(currentView, casesPerMonthCurrentLabel, currentSubButton,
                               currentNoOfcasesTextField, currentAddButton));
    layout->addLayout(
        switchRow(currentView, currentServieContractLabel, currentServiceContractSwitch));
    currentNotesLabel = noteLabel(currentView);
    layout->addWidget(currentNotesLabel);
    currentCalculateButton = calculateButton(currentView);
    layout->addWidget(currentCalculateButton);
    currentResultView = resultView(
        currentView, "currentResultView",
        {&currentAVGTotalCPPHeadingLabel, &currentCapitalHeadingLabel, &currentCleaningHeadingLabel,
         &currentServiceHeadingLabel, &currentSingleUseHeadingLabel},
        {&currentAvgCPPLabel, &currentCapitalLabel, &currentCleaningCostLabel, &currentServiceLabel,
         &currentSingleUseLabel});
    layout->addSpacing(4);
    layout->addWidget(currentResultView);
}

void CalculatorViewController::buildFutureTab() {
    setArea(*futureView, "futureView", "disableViewBackgroundColor", 12);
    auto* layout = new QVBoxLayout(futureView);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(8);
    layout->addLayout(shareRow(futureView, futureDigitalQNCaptionLabel, futureDigitalQNTextField));
    layout->addLayout(shareRow(futureView, futureFiberCaptionLabel, futureFiberTextField));
    layout->addLayout(shareRow(futureView, futureSingleUseCaptionLabel, futureSingleUseTextField));
    layout->addSpacing(4);
    layout->addLayout(casesRow(futureView, casesPerMonthLabel, futureSubButton,
                               futureNoOfcasesTextField, futureAddButton));
    layout->addLayout(
        switchRow(futureView, futureServiceContractLabel, futureServiceContractSwitch));
    futureNotesLabel = noteLabel(futureView);
    layout->addWidget(futureNotesLabel);
    futureCalculateButton = calculateButton(futureView);
    layout->addWidget(futureCalculateButton);
    futureResultView = resultView(
        futureView, "futureResultView",
        {&futureAVGTotalCPPHeadingLabel, &futureCapitalHeadingLabel, &futureCleaningHeadingLabel,
         &futureServiceHeadingLabel, &futureSingleUseHeadingLabel},
        {&futureAvgCPPLabel, &futureCapitalLabel, &futureCleaningCostLabel, &futureServiceLabel,
         &futureSingleUseLabel});
    layout->addSpacing(4);
    layout->addWidget(futureResultView);
}

void CalculatorViewController::buildDetails() {
    setArea(*detailsView, "detailsView", "whiteColor", 12);
    auto* layout = new QVBoxLayout(detailsView);
    layout->setContentsMargins(0, 0, 0, 0);
    contentView = new QWidget(detailsView);
    layout->addWidget(contentView);
    exportCsvButton = new QPushButton(detailsView);
    exportJsonButton = new QPushButton(detailsView);
    // One under the other: side by side they are wider than a phone in some languages.
    auto* exports = new QVBoxLayout;
    exports->setContentsMargins(12, 0, 12, 12);
    exports->addWidget(exportCsvButton, 0, Qt::AlignRight);
    exports->addWidget(exportJsonButton, 0, Qt::AlignRight);
    layout->addLayout(exports);

    auto* grid = new QGridLayout(contentView);
    grid->setContentsMargins(12, 12, 12, 12);
    // Narrow enough that a long German word beside two amounts fits a phone with its
    // scroll bar.
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    costPerProcedureDetailLabel = new QLabel(contentView);
    currentDetailLabel = new QLabel(contentView);
    futureDetailLabel = new QLabel(contentView);
    for (QLabel* heading : {costPerProcedureDetailLabel, currentDetailLabel, futureDetailLabel}) {
        heading->setFont(FontCatalogue::boldSystemFont(14));
        setTextColor(*heading, "headingColor");
    }
    currentDetailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    futureDetailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    costPerProcedureDetailLabel->setWordWrap(true);  // beside two amount columns
    grid->addWidget(costPerProcedureDetailLabel, 0, 0);
    grid->addWidget(currentDetailLabel, 0, 1);
    grid->addWidget(futureDetailLabel, 0, 2);
    for (int row = 0; row < 5; ++row) {
        detailHeadingLabels[row] = caption(contentView);
        grid->addWidget(detailHeadingLabels[row], row + 1, 0);
        for (auto* values : {&currentDetailValueLabels, &futureDetailValueLabels}) {
            auto* value = new QLabel(contentView);
            value->setFont(FontCatalogue::boldSystemFont(14));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(detailAmountWidth);
            setTextColor(*value, "headingColor");
            (*values)[row] = value;
            grid->addWidget(value, row + 1, values == &currentDetailValueLabels ? 1 : 2);
        }
    }
}

void CalculatorViewController::buildFigures(QWidget* parent) {
    figuresView = new QWidget(parent);
    setArea(*figuresView, "figuresView", "whiteColor", 12);
    auto* layout = new QVBoxLayout(figuresView);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    threeYearSavingLabel = figureLabel(figuresView);
    perProcedureSavingLabel = figureLabel(figuresView);
    breakEvenLabel = figureLabel(figuresView, 13);
    for (QLabel* label : {threeYearSavingLabel, perProcedureSavingLabel, breakEvenLabel})
        layout->addWidget(label);
    figuresView->hide();
}

void CalculatorViewController::buildSensitivity(QWidget* parent) {
    sensitivityView = new QWidget(parent);
    setArea(*sensitivityView, "sensitivityView", "whiteColor", 12);
    auto* grid = new QGridLayout(sensitivityView);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    sensitivityTitleLabel = figureLabel(sensitivityView);
    sensitivityEmptyLabel = caption(sensitivityView);
    sensitivityBaseLabel = caption(sensitivityView);
    sensitivityBaseValueLabel = figureLabel(sensitivityView);
    grid->addWidget(sensitivityTitleLabel, 0, 0, 1, 2);
    grid->addWidget(sensitivityEmptyLabel, 1, 0, 1, 2);
    grid->addWidget(sensitivityBaseLabel, 2, 0);
    grid->addWidget(sensitivityBaseValueLabel, 2, 1);
    for (size_t row = 0; row < sensitivityRowLabels.size(); ++row) {
        sensitivityRowLabels[row] = caption(sensitivityView);
        sensitivityValueLabels[row] = figureLabel(sensitivityView);
        sensitivityValueLabels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(sensitivityRowLabels[row], int(row) + 3, 0);
        grid->addWidget(sensitivityValueLabels[row], int(row) + 3, 1);
    }
    sensitivityBaseValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sensitivityView->hide();
}

void CalculatorViewController::viewDidLoad() {
    Q_ASSERT(viewModel);
    shareButton->setEnabled(saveReportViewModel != nullptr);
    connectFields();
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
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        for (QLineEdit* field : fields(tab))
            connect(field, &QLineEdit::textChanged, this, &CalculatorViewController::showNotes);
    }
    viewModel->observer.showToast = [self](const std::string& text) {
        if (self) self->showToast(QString::fromStdString(text), FontCatalogue::boldSystemFont(14));
    };
    viewModel->observer.fieldsChanged = [self] {
        if (self) self->showFields();
    };

    // Loads the charts module the first time a calculator screen is loaded.
    chartMainView = makeChartArea(chartColumn);
    chartAreaLayout->insertWidget(0, chartMainView);

    viewModel->viewDidLoad();
    chartButtonPressed();
    applyTabStyling();
}

std::array<std::pair<QLineEdit*, std::string*>, 10> CalculatorViewController::fieldTexts() {
    return {{
        {currentDigitalQNTextField, &viewModel->currentFields.digitalQN},
        {currentFiberTextField, &viewModel->currentFields.fiber},
        {currentVelmorSingleUseTextField, &viewModel->currentFields.velmoraStoreSingleUse},
        {currentCompititorReuseableTextField, &viewModel->currentFields.compititorReuseable},
        {currentCompititorSingleUseTextField, &viewModel->currentFields.compititorSingleUse},
        {currentNoOfcasesTextField, &viewModel->currentFields.noOfCases},
        {futureDigitalQNTextField, &viewModel->futureFields.digitalQN},
        {futureFiberTextField, &viewModel->futureFields.fiber},
        {futureSingleUseTextField, &viewModel->futureFields.velmoraStoreSingleUse},
        {futureNoOfcasesTextField, &viewModel->futureFields.noOfCases},
    }};
}

void CalculatorViewController::showFields() {
    for (const auto& [field, text] : fieldTexts())
        field->setText(QString::fromStdString(*text));
    currentServiceContractSwitch->setChecked(viewModel->currentFields.serviceContract);
    futureServiceContractSwitch->setChecked(viewModel->futureFields.serviceContract);
}

void CalculatorViewController::connectFields() {
    // The view model owns these strings and lives as long as the screen holds it.
    for (const auto& entry : fieldTexts()) {
        std::string* text = entry.second;
        connect(entry.first, &QLineEdit::textChanged, this,
                [text](const QString& typed) { *text = typed.toStdString(); });
        entry.first->installEventFilter(this);
    }
    connect(currentServiceContractSwitch, &Switch::toggled, this,
            [this](bool on) { viewModel->currentFields.serviceContract = on; });
    connect(futureServiceContractSwitch, &Switch::toggled, this,
            [this](bool on) { viewModel->futureFields.serviceContract = on; });
    for (QLineEdit* cases : {currentNoOfcasesTextField, futureNoOfcasesTextField}) {
        connect(cases, &QLineEdit::editingFinished, this,
                [this, cases] { viewModel->caseFieldDidEndEditing(cases->text().toStdString()); });
    }

    // Tab and Return walk the tab's fields, then the switch and the calculate button;
    // Return in the last field ends editing.
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const QList<QLineEdit*> walk = fields(tab);
        for (qsizetype at = 0; at < walk.size(); ++at) {
            QLineEdit* next = at + 1 < walk.size() ? walk[at + 1] : nullptr;
            if (next) setTabOrder(walk[at], next);
            connect(walk[at], &QLineEdit::returnPressed, this, [field = walk[at], next] {
                if (next) {
                    next->setFocus(Qt::TabFocusReason);
                } else {
                    field->clearFocus();
                }
            });
        }
    }
    setTabOrder(currentNoOfcasesTextField, currentServiceContractSwitch);
    setTabOrder(currentServiceContractSwitch, currentCalculateButton);
    setTabOrder(futureNoOfcasesTextField, futureServiceContractSwitch);
    setTabOrder(futureServiceContractSwitch, futureCalculateButton);
}

QList<QLineEdit*> CalculatorViewController::fields(CalculationTab tab) const {
    if (tab == CalculationTab::current) {
        return {currentDigitalQNTextField,           currentFiberTextField,
                currentVelmorSingleUseTextField,     currentCompititorReuseableTextField,
                currentCompititorSingleUseTextField, currentNoOfcasesTextField};
    }
    return {futureDigitalQNTextField, futureFiberTextField, futureSingleUseTextField,
            futureNoOfcasesTextField};
}

void CalculatorViewController::viewWillAppear() {
    const LocalizationSystem& texts = viewModel->localizationSystem();
    const auto text = [&texts](const char* key) {
        return QString::fromStdString(texts.localizedString(key));
    };
    editPriceButton->setText(QString());
    titleLabel->setText(text("Calculator.Screen.Title"));
    chartButton->setText(text("Calculator.Chart.Button"));
    detailsButton->setText(text("Calculator.Details.Button"));
    currentCalculateButton->setText(text("Calculator.Calculate.Button"));
    futureCalculateButton->setText(text("Calculator.Calculate.Button"));
    for (QToolButton* add : {currentAddButton, futureAddButton})
        add->setText("+");
    for (QToolButton* sub : {currentSubButton, futureSubButton})
        sub->setText("-");
    costPerProcedureDetailLabel->setText(text(CharstsViewModel::costPerProcedureDetailKey));
    casesPerMonthCurrentLabel->setText(text(CharstsViewModel::casesPerMonthKey));
    casesPerMonthLabel->setText(text(CharstsViewModel::casesPerMonthKey));
    compititorLabel->setText(text("Calculator.Competitor"));
    currentDetailLabel->setText(text("Calculator.Current.Button"));
    futureDetailLabel->setText(text("Calculator.Future.Button"));
    const std::array<QLabel*, 5> currentHeadings = {
        currentAVGTotalCPPHeadingLabel, currentCapitalHeadingLabel, currentCleaningHeadingLabel,
        currentServiceHeadingLabel, currentSingleUseHeadingLabel};
    const std::array<QLabel*, 5> futureHeadings = {
        futureAVGTotalCPPHeadingLabel, futureCapitalHeadingLabel, futureCleaningHeadingLabel,
        futureServiceHeadingLabel, futureSingleUseHeadingLabel};
    for (int row = 0; row < 5; ++row) {
        for (QLabel* heading :
             {currentHeadings[row], futureHeadings[row], detailHeadingLabels[row]})
            heading->setText(text(resultHeadingKeys[row]));
    }
    currentServieContractLabel->setText(text("Calcualtro.Service"));
    futureServiceContractLabel->setText(text("Calcualtro.Service"));
    // The share fields are named after their scopes, as the price form names its groups.
    currentDigitalQNCaptionLabel->setText(text("Edit.Input.Digital.QN"));
    futureDigitalQNCaptionLabel->setText(text("Edit.Input.Digital.QN"));
    currentFiberCaptionLabel->setText(text("Edit.Input.Fiber.Z4S"));
    futureFiberCaptionLabel->setText(text("Edit.Input.Fiber.Z4S"));
    currentVelmorSingleUseCaptionLabel->setText(text("Edit.Input.SingleUse.Velmora"));
    futureSingleUseCaptionLabel->setText(text("Edit.Input.SingleUse.Velmora"));
    currentCompititorReuseableCaptionLabel->setText(text("Edit.Input.Competitor"));
    currentCompititorSingleUseCaptionLabel->setText(text("Edit.Input.Single.Use.Competitor"));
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
    sensitivityButton->setText(text("Calculator.Sensitivity.Button"));
    exportCsvButton->setText(text("Calculator.Export.CSV"));
    exportJsonButton->setText(text("Calculator.Export.JSON"));
    for (QPushButton* button : {sensitivityButton, exportCsvButton, exportJsonButton})
        button->setAccessibleName(button->text());
    setFigureText(*sensitivityTitleLabel, texts.localizedString(FiguresText::sensitivityTitleKey));
    setFigureText(*sensitivityEmptyLabel, texts.localizedString("Calculator.Sensitivity.Empty"));
    setFigureText(*sensitivityBaseLabel, texts.localizedString(FiguresText::sensitivityBaseKey));
    showFigures();
    showNotes();
    nameControls();
}

QString CalculatorViewController::localizedText(const char* key) const {
    return QString::fromStdString(viewModel->localizationSystem().localizedString(key));
}

void CalculatorViewController::nameControls() {
    const auto text = [this](const char* key) { return localizedText(key); };
    backButton->setAccessibleName(text("Accessibility.Back"));
    editPriceButton->setAccessibleName(text("Accessibility.EditPrices"));
    editPriceLabel->setAccessibleName(text("Accessibility.EditPrices"));
    shareButton->setAccessibleName(text("Accessibility.SaveReport"));
    shareButton->setAccessibleDescription(text("Accessibility.SaveReport.Description"));
    currentButton->setAccessibleName(text("Calculator.Current.Button"));
    futureButton->setAccessibleName(text("Calculator.Future.Button"));
    for (QToolButton* tab : {currentButton, futureButton})
        tab->setAccessibleDescription(text("Accessibility.Tab.Description"));
    const std::pair<QLineEdit*, QLabel*> shares[] = {
        {currentDigitalQNTextField, currentDigitalQNCaptionLabel},
        {currentFiberTextField, currentFiberCaptionLabel},
        {currentVelmorSingleUseTextField, currentVelmorSingleUseCaptionLabel},
        {currentCompititorReuseableTextField, currentCompititorReuseableCaptionLabel},
        {currentCompititorSingleUseTextField, currentCompititorSingleUseCaptionLabel},
        {futureDigitalQNTextField, futureDigitalQNCaptionLabel},
        {futureFiberTextField, futureFiberCaptionLabel},
        {futureSingleUseTextField, futureSingleUseCaptionLabel},
    };
    for (const auto& [field, caption] : shares) {
        field->setAccessibleName(caption->text());
        field->setAccessibleDescription(text("Accessibility.Share.Description"));
    }
    for (QLineEdit* cases : {currentNoOfcasesTextField, futureNoOfcasesTextField}) {
        cases->setAccessibleName(text(CharstsViewModel::casesPerMonthKey));
        cases->setAccessibleDescription(text("Accessibility.Cases.Description"));
    }
    for (QToolButton* add : {currentAddButton, futureAddButton})
        add->setAccessibleName(text("Accessibility.Cases.Add"));
    for (QToolButton* sub : {currentSubButton, futureSubButton})
        sub->setAccessibleName(text("Accessibility.Cases.Remove"));
    for (Switch* contract : {currentServiceContractSwitch, futureServiceContractSwitch})
        contract->setAccessibleName(text("Calcualtro.Service"));
    for (QPushButton* calculate : {currentCalculateButton, futureCalculateButton})
        calculate->setAccessibleDescription(text("Accessibility.Calculate.Description"));
    chartMainView->setAccessibleName(text("Accessibility.Chart"));
    nameResults(CalculationTab::current);
    nameResults(CalculationTab::future);
}

void CalculatorViewController::nameResults(CalculationTab tab) {
    const auto text = [this](const char* key) { return localizedText(key); };
    const bool isCurrent = tab == CalculationTab::current;
    const CalculatorViewModel::ResultTexts& spoken =
        isCurrent ? viewModel->currentSpoken : viewModel->futureSpoken;
    const std::array<const std::string*, 5> amounts = {
        &spoken.avgCPP, &spoken.capital, &spoken.cleaningCost, &spoken.service, &spoken.singleUse};
    const QString pattern =
        text(isCurrent ? "Accessibility.Scenario.Current" : "Accessibility.Scenario.Future");
    const std::array<QLabel*, 5> labels = resultLabels(tab);
    const std::array<QLabel*, 5>& details =
        isCurrent ? currentDetailValueLabels : futureDetailValueLabels;
    for (int row = 0; row < 5; ++row) {
        const QString amount = amounts[row]->empty() ? text("Accessibility.Result.None")
                                                     : QString::fromStdString(*amounts[row]);
        const QString name = pattern.arg(text(resultSpokenKeys[row]), amount);
        for (QLabel* label : {labels[row], details[row]}) {
            label->setAccessibleName(name);
            label->setAccessibleDescription(text("Accessibility.Result.Description"));
        }
    }
}

void CalculatorViewController::viewDidAppear() {
    applyTabStyling();
}

bool CalculatorViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == currentButton || watched == futureButton)) {
        if (isViewLoaded()) updateTabImages();
        return BaseViewController::eventFilter(watched, event);
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool isCases = field == currentNoOfcasesTextField || field == futureNoOfcasesTextField;
    if (isCases && event->type() == QEvent::KeyPress) {
        // Up and Down step the count, as + and − do, and the field keeps the focus.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            viewModel->caseFieldDidEndEditing(field->text().toStdString());
            if (key == Qt::Key_Up) {
                viewModel->addCaseButtonPressed();
            } else {
                viewModel->subCaseButtonPressed();
            }
            return true;
        }
    }
    if (field && event->type() == QEvent::FocusIn) {
        // Side by side, the scenario being typed in is the selected one.
        const CalculationTab tab =
            currentView->isAncestorOf(field) ? CalculationTab::current : CalculationTab::future;
        if (tab != viewModel->selectedCalculationTab) {
            if (tab == CalculationTab::current) {
                currentButtonPressed();
            } else {
                futureButtonPressed();
            }
        }
        activeField = field;
        scrollView->ensureWidgetVisible(field, margin, fieldVisibleMargin);
    } else if (field && event->type() == QEvent::FocusOut && activeField == field) {
        activeField = nullptr;
    }
    return BaseViewController::eventFilter(watched, event);
}

void CalculatorViewController::applyTabStyling() {
    const CalculationTab selected = viewModel->selectedCalculationTab;
    currentView->setVisible(wideLayout || selected == CalculationTab::current);
    futureView->setVisible(wideLayout || selected == CalculationTab::future);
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
    const std::string language = viewModel->localizationSystem().languageCode();
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QToolButton* button = tab == CalculationTab::current ? currentButton : futureButton;
        // The picture fills the button, whatever width the layout gives it.
        const QSize size = button->size();
        button->setIcon(CalculationTabImage::pixmap(tab, tab == viewModel->selectedCalculationTab,
                                                    language, size));
        button->setIconSize(size);
    }
}

void CalculatorViewController::currentButtonPressed() {
    viewModel->currentButtonPressed();
    applyTabStyling();
}

void CalculatorViewController::futureButtonPressed() {
    viewModel->futureButtonPressed();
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

// A count typed and not yet confirmed is taken first, so + and − step from what the
// field shows.
void CalculatorViewController::addCaseButtonPressed() {
    endEditing();
    viewModel->addCaseButtonPressed();
}

void CalculatorViewController::subCaseButtonPressed() {
    endEditing();
    viewModel->subCaseButtonPressed();
}

void CalculatorViewController::addFutureCaseButtonPressed() {
    endEditing();
    viewModel->addCaseButtonPressed();
}

void CalculatorViewController::subFutureCaseButtonPressed() {
    endEditing();
    viewModel->subCaseButtonPressed();
}

void CalculatorViewController::currentCalculateButtonPressed() {
    endEditing();
    viewModel->currentCalculateButtonPressed();
}

void CalculatorViewController::futureCalculateButtonPressed() {
    endEditing();
    viewModel->futureCalculateButtonPressed();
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
    const auto show = [](QLineEdit* field, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (field->text() != shown) field->setText(shown);
    };
    show(currentNoOfcasesTextField, viewModel->currentFields.noOfCases);
    show(futureNoOfcasesTextField, viewModel->futureFields.noOfCases);
}

std::array<QLabel*, 5> CalculatorViewController::resultLabels(CalculationTab tab) const {
    if (tab == CalculationTab::current) {
        return {currentAvgCPPLabel, currentCapitalLabel, currentCleaningCostLabel,
                currentServiceLabel, currentSingleUseLabel};
    }
    return {futureAvgCPPLabel, futureCapitalLabel, futureCleaningCostLabel, futureServiceLabel,
            futureSingleUseLabel};
}

void CalculatorViewController::showResult(CalculationTab tab) {
    const CalculatorViewModel::ResultTexts& result =
        tab == CalculationTab::current ? viewModel->currentResult : viewModel->futureResult;
    const std::array<const std::string*, 5> texts = {
        &result.avgCPP, &result.capital, &result.cleaningCost, &result.service, &result.singleUse};
    const std::array<QLabel*, 5> labels = resultLabels(tab);
    const std::array<QLabel*, 5>& details =
        tab == CalculationTab::current ? currentDetailValueLabels : futureDetailValueLabels;
    for (int row = 0; row < 5; ++row) {
        const QString text = QString::fromStdString(*texts[row]);
        labels[row]->setText(text);
        details[row]->setText(text);
    }
    nameResults(tab);
    editPriceButton->setEnabled(true);
    showFigures();
    showNotes();
    layOutNow();
    emit resultShown(tab);
}

void CalculatorViewController::showFigures() {
    const FiguresText texts = viewModel->figuresText();
    const auto savings = viewModel->savings();
    figuresView->setVisible(savings.has_value());
    if (savings) {
        setFigureText(*threeYearSavingLabel, texts.threeYearSaving(*savings));
        setFigureText(*perProcedureSavingLabel, texts.perProcedureSaving(*savings));
        setFigureText(*breakEvenLabel, texts.breakEven(viewModel->breakEvenCasesPerMonth()));
    }
    const auto rows = viewModel->sensitivity();
    sensitivityEmptyLabel->setVisible(rows.empty());
    sensitivityBaseLabel->setVisible(!rows.empty());
    sensitivityBaseValueLabel->setVisible(!rows.empty());
    if (savings) setFigureText(*sensitivityBaseValueLabel, texts.amount(savings->perProcedure));
    sensitivityBaseValueLabel->setAccessibleName(sensitivityBaseLabel->text() + ": " +
                                                 sensitivityBaseValueLabel->text());
    for (size_t row = 0; row < sensitivityRowLabels.size(); ++row) {
        QLabel* heading = sensitivityRowLabels[row];
        QLabel* value = sensitivityValueLabels[row];
        heading->setVisible(row < rows.size());
        value->setVisible(row < rows.size());
        if (row >= rows.size()) continue;
        setFigureText(*heading, texts.sensitivityRow(rows[row]));
        value->setText(QString::fromStdString(texts.amount(rows[row].savingPerProcedure)));
        value->setAccessibleName(heading->text() + ": " + value->text());
    }
}

void CalculatorViewController::showNotes() {
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        QLabel* label = tab == CalculationTab::current ? currentNotesLabel : futureNotesLabel;
        QStringList lines;
        for (const auto& note : viewModel->inputNotes(tab))
            lines << QString::fromStdString(note);
        setFigureText(*label, lines.join('\n').toStdString());
        label->setVisible(!lines.isEmpty());
    }
}

void CalculatorViewController::exportComparison(bool csv) {
    endEditing();
    const ComparisonExport comparison = viewModel->comparisonExport();
    const QString name = csv ? "Velmora comparison.csv" : "Velmora comparison.json";
    const QString filter = csv ? "CSV (*.csv)" : "JSON (*.json)";
    const QString path = chooseExportFile
                             ? chooseExportFile(name, filter)
                             : QFileDialog::getSaveFileName(this, QString(), name, filter);
    if (path.isEmpty()) return;
    const std::string bytes = csv ? comparison.csv() : comparison.jsonText(2) + "\n";
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
                         file.commit();
    const LocalizationSystem& texts = viewModel->localizationSystem();
    showToast(QString::fromStdString(texts.localizedString(written ? "Calculator.Export.Saved"
                                                                   : "Calculator.Export.Failed")),
              FontCatalogue::boldSystemFont(14));
    emit comparisonExported(written ? path : QString());
}

void CalculatorViewController::showCharts(double currentCPP, double futureCPP,
                                          std::int64_t noOfcasesPerMonth) {
    chartMainView->updateCostPerProcedureChart(currentCPP, futureCPP);
    chartMainView->updateThreeYearChart(noOfcasesPerMonth, currentCPP, futureCPP);
}

ChartAreaView* CalculatorViewController::makeChartArea(QWidget* parent) const {
    ChartAreaView* area = ChartsModule::makeView(viewModel->selectedCountry(),
                                                 viewModel->localizationSystem(), parent);
    setArea(*area, "chartMainView", "whiteColor", 12);
    area->setContentsMargins(8, 10, 8, 10);
    return area;
}

// The chart area is drawn anew for the report, with the figures of the last calculations:
// the one on screen may be hidden behind the details or the sensitivity, and a hidden
// widget keeps the layout of when it was last shown.
QImage CalculatorViewController::chartPicture(int screenWidth) const {
    const std::unique_ptr<ChartAreaView> area(makeChartArea(nullptr));
    area->updateTexts();
    const ScenarioComparison figures = viewModel->comparison();
    area->updateCostPerProcedureChart(figures.currentCPP, figures.futureCPP);
    area->updateThreeYearChart(figures.noOfcasesPerMonth, figures.currentCPP, figures.futureCPP);
    // As wide as on a screen of that width, whether a scroll bar shows there or not.
    const int width = screenWidth - 2 * margin;
    const int height =
        area->hasHeightForWidth() ? area->heightForWidth(width) : area->sizeHint().height();
    return PDFCreator::snapshotLaidOut(*area, QSize(width, height));
}

void CalculatorViewController::sendEvent(CalculatorEvent::Calculator event) {
    if (didSendEventClosure) didSendEventClosure(event);
}

void CalculatorViewController::shareButtonPressed() {
    QPointer<CalculatorViewController> self = this;
    present(SaveReportAlert::makeWithAssumptionsOption(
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
    const auto values = [](const CalculatorViewModel::ResultTexts& texts) {
        return ContentTableViewCell::Values{
            QString::fromStdString(texts.avgCPP), QString::fromStdString(texts.capital),
            QString::fromStdString(texts.cleaningCost), QString::fromStdString(texts.service),
            QString::fromStdString(texts.singleUse)};
    };
    // The window stands for the phone's screen, so a report does not depend on the
    // monitor.
    // Side by side on a wide window, the page stays the phone's.
    const QSizeF screen = window()->size().isEmpty() || wideLayout ? PDFCreator::defaultScreenSize
                                                                   : QSizeF(window()->size());
    const QImage details = ContentView::picture(
        int(screen.width()), values(viewModel->currentResult), values(viewModel->futureResult));
    const QImage chart = chartPicture(int(screen.width()));
    PDFCreator creator(chart, QString(), details, screen);
    if (assumptionsPage) {
        const LocalizationSystem& texts = viewModel->localizationSystem();
        creator.assumptionsTitle =
            QString::fromStdString(texts.localizedString("PDF.Assumptions.Title"));
        // The first page stays as it is; the comparison's figures lead the pages after it.
        if (const auto savings = viewModel->savings()) {
            const FiguresText figures = viewModel->figuresText();
            creator.assumptions.emplace_back(
                QString::fromStdString(texts.localizedString("PDF.Assumptions.Comparison")),
                QStringList{QString::fromStdString(figures.threeYearSaving(*savings)),
                            QString::fromStdString(figures.perProcedureSaving(*savings)),
                            QString::fromStdString(
                                figures.breakEven(viewModel->breakEvenCasesPerMonth()))});
        }
        for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            QStringList lines;
            for (const auto& line : viewModel->usedPrices(tab))
                lines << QString::fromStdString(line);
            if (lines.isEmpty()) continue;
            creator.assumptions.emplace_back(
                QString::fromStdString(texts.localizedString(tab == CalculationTab::current
                                                                 ? "Calculator.Current.Usage"
                                                                 : "Calculator.Future.Usage")),
                lines);
        }
    }
    return creator.makePDFData();
}
