#include "calculator/ui/ScenarioPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "calculation/ScenarioInputs.h"
#include "calculator/CharstsViewModel.h"
#include "calculator/ui/CalculatorStyle.h"
#include "platform/TextKey.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Switch.h"

using namespace CalculatorStyle;

namespace {

constexpr int fieldWidth = 72;
constexpr int fieldHeight = 34;
// Wide enough for a currency text and eight digits, so a result is never cut short.
constexpr int amountWidth = 100;

// Named after their scopes, as the price form names its groups; in the order of Share.
constexpr std::array<const char*, 5> shareCaptionKeys = {
    TextKey::editInputDigitalQN, TextKey::editInputFiberZ4S, TextKey::editInputSingleUseVelmora,
    TextKey::editInputCompetitor, TextKey::editInputSingleUseCompetitor};

int indexOf(ScenarioPanel::Share share) {
    return static_cast<int>(share);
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
    auto* percent = PlainText::label(new QLabel("%", parent));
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

}  // namespace

ScenarioPanel::ScenarioPanel(CalculationTab tab, QWidget* parent) : QWidget(parent), scenario(tab) {
    const bool isCurrent = tab == CalculationTab::current;
    setArea(*this, isCurrent ? "currentView" : "futureView", "disableViewBackgroundColor", 12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(8);
    for (const Share share : {Share::digitalQN, Share::fiber, Share::velmoraSingleUse,
                              Share::compititorReuseable, Share::compititorSingleUse}) {
        if (!shows(share)) continue;
        if (share == Share::compititorReuseable) {
            competitorHeading = PlainText::label(new QLabel(this));
            competitorHeading->setFont(FontCatalogue::boldSystemFont(14));
            setTextColor(*competitorHeading, "headingColor");
            layout->addSpacing(4);
            layout->addWidget(competitorHeading);
        }
        const int at = indexOf(share);
        layout->addLayout(shareRow(this, shareCaptions[at], shareFields[at]));
    }
    layout->addSpacing(4);

    // Cases per month: caption, −, the field, +.
    casesCaption = caption(this);
    subCaseButton = caseButton(this);
    noOfcasesTextField = numberField(this);
    noOfcasesTextField->setAlignment(Qt::AlignCenter);
    addCaseButton = caseButton(this);
    auto* cases = new QHBoxLayout;
    cases->setSpacing(6);
    cases->addWidget(casesCaption, 1);
    cases->addWidget(subCaseButton);
    cases->addWidget(noOfcasesTextField);
    cases->addWidget(addCaseButton);
    layout->addLayout(cases);

    contractCaption = caption(this);
    contractSwitch = new Switch(this);
    auto* contract = new QHBoxLayout;
    contract->addWidget(contractCaption, 1);
    contract->addWidget(contractSwitch);
    layout->addLayout(contract);

    // Small, in the error colour, hidden while there are none.
    notesLabel = caption(this);
    notesLabel->setObjectName(isCurrent ? "currentNotesLabel" : "futureNotesLabel");
    notesLabel->setFont(FontCatalogue::systemFont(12));
    setTextColor(*notesLabel, "errorColor");
    notesLabel->hide();
    layout->addWidget(notesLabel);

    calculate = new QPushButton(this);
    calculate->setMinimumHeight(44);
    setButtonColor(*calculate, "blueColor");
    layout->addWidget(calculate);

    // The five results on a white area: caption and amount per row.
    auto* resultView = new QWidget(this);
    setArea(*resultView, isCurrent ? "currentResultView" : "futureResultView", "whiteColor", 10);
    auto* grid = new QGridLayout(resultView);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    for (int row = 0; row < 5; ++row) {
        resultHeadings[row] = caption(resultView);
        results[row] = amountLabel(resultView, 15, amountWidth);
        grid->addWidget(resultHeadings[row], row, 0);
        grid->addWidget(results[row], row, 1);
    }
    resultHeadings[0]->setFont(FontCatalogue::boldSystemFont(13));
    layout->addSpacing(4);
    layout->addWidget(resultView);

    for (QLineEdit* field : fields()) {
        connect(field, &QLineEdit::textChanged, this, &ScenarioPanel::inputsChanged);
        field->installEventFilter(this);
    }
    connect(contractSwitch, &Switch::toggled, this, &ScenarioPanel::inputsChanged);
    connect(noOfcasesTextField, &QLineEdit::editingFinished, this,
            [this] { emit casesEdited(noOfcasesTextField->text()); });
    connect(addCaseButton, &QToolButton::clicked, this, &ScenarioPanel::addCasePressed);
    connect(subCaseButton, &QToolButton::clicked, this, &ScenarioPanel::subCasePressed);
    connect(calculate, &QPushButton::clicked, this, &ScenarioPanel::calculatePressed);
    walkFields();
}

bool ScenarioPanel::shows(Share share) const {
    return scenario == CalculationTab::current ||
           (share != Share::compititorReuseable && share != Share::compititorSingleUse);
}

QList<QLineEdit*> ScenarioPanel::fields() const {
    QList<QLineEdit*> shown;
    for (QLineEdit* field : shareFields) {
        if (field) shown.append(field);
    }
    shown.append(noOfcasesTextField);
    return shown;
}

void ScenarioPanel::walkFields() {
    const QList<QLineEdit*> walk = fields();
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
    setTabOrder(noOfcasesTextField, contractSwitch);
    setTabOrder(contractSwitch, calculate);
}

QLineEdit* ScenarioPanel::shareField(Share share) const {
    return shareFields[indexOf(share)];
}

QString ScenarioPanel::shareText(Share share) const {
    const QLineEdit* field = shareField(share);
    return field ? field->text() : QString();
}

QString ScenarioPanel::casesText() const {
    return noOfcasesTextField->text();
}

bool ScenarioPanel::serviceContract() const {
    return contractSwitch->isChecked();
}

void ScenarioPanel::setInputs(const ScenarioInputs& inputs) {
    setFields({{Share::digitalQN, inputs.digitalQN},
               {Share::fiber, inputs.fiber},
               {Share::velmoraSingleUse, inputs.velmoraStoreSingleUse},
               {Share::compititorReuseable, inputs.compititorReuseable},
               {Share::compititorSingleUse, inputs.compititorSingleUse}},
              std::to_string(inputs.noOfCases), inputs.serviceContract);
}

void ScenarioPanel::setFields(const std::vector<std::pair<Share, std::string>>& shares,
                              const std::string& cases, bool serviceContract) {
    for (const auto& [share, text] : shares) {
        if (QLineEdit* field = shareField(share)) field->setText(QString::fromStdString(text));
    }
    noOfcasesTextField->setText(QString::fromStdString(cases));
    contractSwitch->setChecked(serviceContract);
}

void ScenarioPanel::showCases(const QString& cases) {
    if (noOfcasesTextField->text() != cases) noOfcasesTextField->setText(cases);
}

void ScenarioPanel::showResult(const std::array<QString, 5>& texts,
                               const std::array<QString, 5>& spokenNames) {
    for (size_t row = 0; row < results.size(); ++row) {
        results[row]->setText(texts[row]);
        results[row]->setAccessibleName(spokenNames[row]);
    }
}

void ScenarioPanel::showNotes(const QStringList& lines) {
    setFigureText(*notesLabel, lines.join('\n').toStdString());
    notesLabel->setVisible(!lines.isEmpty());
}

void ScenarioPanel::updateTexts(const TextLookup& texts) {
    for (size_t at = 0; at < shareFields.size(); ++at) {
        if (!shareFields[at]) continue;
        shareCaptions[at]->setText(QtText::of(texts, shareCaptionKeys[at]));
        shareFields[at]->setAccessibleName(shareCaptions[at]->text());
        shareFields[at]->setAccessibleDescription(
            QtText::of(texts, TextKey::accessibilityShareDescription));
    }
    if (competitorHeading)
        competitorHeading->setText(QtText::of(texts, TextKey::calculatorCompetitor));
    casesCaption->setText(QtText::of(texts, CharstsViewModel::casesPerMonthKey));
    noOfcasesTextField->setAccessibleName(QtText::of(texts, CharstsViewModel::casesPerMonthKey));
    noOfcasesTextField->setAccessibleDescription(
        QtText::of(texts, TextKey::accessibilityCasesDescription));
    addCaseButton->setText("+");
    addCaseButton->setAccessibleName(QtText::of(texts, TextKey::accessibilityCasesAdd));
    subCaseButton->setText("-");
    subCaseButton->setAccessibleName(QtText::of(texts, TextKey::accessibilityCasesRemove));
    contractCaption->setText(QtText::of(texts, TextKey::calcualtroService));
    contractSwitch->setAccessibleName(QtText::of(texts, TextKey::calcualtroService));
    calculate->setText(QtText::of(texts, TextKey::calculatorCalculateButton));
    calculate->setAccessibleDescription(
        QtText::of(texts, TextKey::accessibilityCalculateDescription));
    for (size_t row = 0; row < results.size(); ++row) {
        resultHeadings[row]->setText(QtText::of(texts, resultHeadingKeys[row]));
        results[row]->setAccessibleDescription(
            QtText::of(texts, TextKey::accessibilityResultDescription));
    }
}

bool ScenarioPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == noOfcasesTextField && event->type() == QEvent::KeyPress) {
        // Up and Down step the count, as + and − do, and the field keeps the focus.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit casesStepped(field->text(), key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    if (field && event->type() == QEvent::FocusIn) emit fieldFocused(field);
    if (field && event->type() == QEvent::FocusOut) emit fieldLeft(field);
    return QWidget::eventFilter(watched, event);
}
