#include "calculator/ui/LifeCyclePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "calculator/FiguresText.h"
#include "calculator/ui/CalculatorStyle.h"
#include "calculator/ui/FigureLines.h"
#include "platform/NumberReader.h"
#include "platform/NumberText.h"
#include "platform/TextKey.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RefusedField.h"

using namespace CalculatorStyle;

namespace {

QLineEdit* field(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // A field's own size hint is wider than the figures it holds need.
    edit->setMinimumWidth(56);
    edit->setMaximumWidth(96);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

}  // namespace

LifeCyclePanel::LifeCyclePanel(QWidget* parent)
    : QWidget(parent),
      enabledBox(new QCheckBox(this)),
      body(new QWidget(this)),
      noteLabel(caption(body)),
      serviceLifeLabel(caption(body)),
      contractFeeLabel(caption(body)),
      equipmentLabel(caption(body)),
      discountRateLabel(caption(body)),
      refusalLabel(PlainText::label(caption(body))) {
    enabledBox->setObjectName("lifeCycleEnabledBox");
    auto* content = switchedArea(*this, "lifeCycleView", *enabledBox, *body, *noteLabel);
    // Each caption on a row of its own with the scenarios' fields under it, so that the
    // longest word of any language's caption leaves room for two fields on a phone.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    const char* names[] = {"current", "future"};
    QLabel* const captions[] = {serviceLifeLabel, contractFeeLabel, equipmentLabel,
                                discountRateLabel};
    for (int setting = 0; setting < 4; ++setting)
        grid->addWidget(captions[setting], 2 * setting + 1, 0, 1, 3);
    for (size_t at = 0; at < 2; ++at) {
        const QString name = names[at];
        const int column = int(at) + 1;
        scenarioHeadings[at] = figureLabel(body, 13);
        scenarioHeadings[at]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(scenarioHeadings[at], 0, column);
        serviceLifeFields[at] = field(body, name + "ServiceLifeField");
        contractFeeFields[at] = field(body, name + "ContractFeeField");
        equipmentFields[at] = field(body, name + "EquipmentCostField");
        grid->addWidget(serviceLifeFields[at], 2, column);
        grid->addWidget(contractFeeFields[at], 4, column);
        grid->addWidget(equipmentFields[at], 6, column);
    }
    discountRateField = field(body, "discountRateField");
    grid->addWidget(discountRateField, 8, 1);
    content->addLayout(grid);
    // Why a field's text was not taken, for each field marked.
    refusalLabel->setObjectName("lifeCycleRefusals");
    setTextColor(*refusalLabel, "errorColor");
    refusalLabel->hide();
    content->addWidget(refusalLabel);
    for (size_t at = 0; at < 2; ++at) {
        figureHeadings[at] = figureLabel(body, 13);
        content->addWidget(figureHeadings[at]);
        figureAreas[at] = new QWidget(body);
        figureAreas[at]->setObjectName(QString(names[at]) + "LifeCycleFigures");
        auto* lines = new QVBoxLayout(figureAreas[at]);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        content->addWidget(figureAreas[at]);
    }
    body->hide();

    connect(enabledBox, &QCheckBox::toggled, this, [this](bool on) {
        body->setVisible(on);
        emit enabledToggled(on);
    });
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
        const size_t at = side(tab);
        for (QLineEdit* edit :
             {serviceLifeFields[at], contractFeeFields[at], equipmentFields[at]}) {
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, tab] { emit settingsEdited(tab); });
        }
    }
    connect(discountRateField, &QLineEdit::editingFinished, this,
            [this] { emit settingsEdited(CalculationTab::current); });
}

void LifeCyclePanel::updateTexts(const TextLookup& texts) {
    this->texts = texts;
    enabledBox->setText(QtText::of(texts, TextKey::calculatorLifeCycleOption));
    setFigureText(*noteLabel, texts.text(TextKey::calculatorLifeCycleNote));
    const std::pair<QLabel*, const char*> captions[] = {
        {serviceLifeLabel, TextKey::calculatorLifeCycleServiceLife},
        {contractFeeLabel, TextKey::calculatorLifeCycleContractFee},
        {equipmentLabel, TextKey::calculatorLifeCycleEquipmentCost},
        {discountRateLabel, TextKey::calculatorLifeCycleDiscountRate}};
    for (const auto& [label, key] : captions)
        setFigureText(*label, texts.text(key));
    // Over the fields the tabs' short names, as over the details' columns: two columns of
    // fields beside their captions fit a phone's width in every language.
    const char* columns[] = {TextKey::calculatorCurrentButton, TextKey::calculatorFutureButton};
    const char* scenarios[] = {TextKey::calculatorCurrentUsage, TextKey::calculatorFutureUsage};
    for (size_t at = 0; at < 2; ++at) {
        const QString scenario = QtText::of(texts, scenarios[at]);
        setFigureText(*scenarioHeadings[at], texts.text(columns[at]));
        setFigureText(*figureHeadings[at], scenario.toStdString());
        const std::pair<QLineEdit*, QLabel*> fields[] = {{serviceLifeFields[at], serviceLifeLabel},
                                                         {contractFeeFields[at], contractFeeLabel},
                                                         {equipmentFields[at], equipmentLabel}};
        for (const auto& [edit, label] : fields)
            edit->setAccessibleName(label->text() + ", " + scenario);
        // The caption asks for the person's own fee; a placeholder would not fit the field.
        contractFeeFields[at]->setToolTip(
            QtText::of(texts, TextKey::calculatorLifeCycleContractFeeHint));
    }
    discountRateField->setAccessibleName(discountRateLabel->text());
}

void LifeCyclePanel::showEnabled(bool on) {
    enabledBox->setChecked(on);
    body->setVisible(on);
}

void LifeCyclePanel::showSettings(CalculationTab tab, const LifeCycleSettings& settings) {
    const size_t at = side(tab);
    const NumberReader reader(texts.languageCode());
    // A marked field keeps what the person typed until it is mended.
    const auto show = [](QLineEdit& field, const std::string& text) {
        if (!RefusedField::isMarked(field)) field.setText(QString::fromStdString(text));
    };
    show(*serviceLifeFields[at], std::to_string(settings.serviceLifeYears));
    show(*contractFeeFields[at],
         settings.contractFee ? reader.fieldText(*settings.contractFee) : std::string());
    show(*equipmentFields[at], reader.fieldText(settings.equipmentCost));
    show(*discountRateField, reader.fieldText(settings.discountRatePercent));
}

std::optional<double> LifeCyclePanel::readBack(QLineEdit& field, std::optional<double> previous,
                                               std::optional<double> whenEmpty) {
    const NumberReader reader(texts.languageCode());
    const std::string typed = field.text().toStdString();
    auto read = reader.decimal(typed);
    std::optional<QString> refusal;
    std::optional<double> value = previous;
    if (read) {
        value = *read;
        field.setText(QString::fromStdString(reader.fieldText(*read)));
    } else if (read.error().problem == NumberReader::Problem::empty) {
        value = whenEmpty;
        field.setText(whenEmpty ? QString::fromStdString(reader.fieldText(*whenEmpty)) : QString());
    } else {
        refusal = QString::fromStdString(reader.message(read.error(), texts));
    }
    refusals.erase(&field);
    if (refusal) refusals[&field] = field.accessibleName() + ": " + *refusal;
    RefusedField::show(field, *refusalLabel, refusal);
    return value;
}

LifeCycleSettings LifeCyclePanel::editedSettings(CalculationTab tab,
                                                 const LifeCycleSettings& previous) {
    const size_t at = side(tab);
    LifeCycleSettings settings = previous;
    settings.serviceLifeYears =
        NumberText::integerOrZero(serviceLifeFields[at]->text().trimmed().toStdString());
    // An emptied fee is a fee not entered; an emptied cost or rate is none.
    settings.contractFee = readBack(*contractFeeFields[at], previous.contractFee, std::nullopt);
    settings.equipmentCost = *readBack(*equipmentFields[at], previous.equipmentCost, 0.0);
    settings.discountRatePercent = *readBack(*discountRateField, previous.discountRatePercent, 0.0);
    FigureLines::showRefusals(*refusalLabel, refusals);
    return settings;
}

void LifeCyclePanel::showFigures(CalculationTab tab, const std::vector<std::string>& lines) {
    FigureLines::show(*figureAreas[side(tab)], lines);
}

QStringList LifeCyclePanel::figureLines(CalculationTab tab) const {
    return FigureLines::of(*figureAreas[side(tab)]);
}
