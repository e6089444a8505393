#include "calculator/ui/EnvironmentPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "calculation/EnvironmentParameter.h"
#include "calculation/EnvironmentPreset.h"
#include "calculator/ui/CalculatorStyle.h"
#include "calculator/ui/FigureLines.h"
#include "platform/NumberReader.h"
#include "platform/TextKey.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "platform/ui/RefusedField.h"

using namespace CalculatorStyle;

namespace {

// "environment.digital.usesPerLife", "environment.gridFactor".
QString fieldName(std::string_view scopeKey, std::string_view key) {
    std::string name = "environment.";
    if (!scopeKey.empty()) name += std::string(scopeKey) + ".";
    return QString::fromStdString(name + std::string(key));
}

}  // namespace

EnvironmentPanel::EnvironmentPanel(QWidget* parent)
    : QWidget(parent),
      enabledBox(new QCheckBox(this)),
      presetBox(new QComboBox(this)),
      body(new QWidget(this)),
      noteLabel(caption(body)),
      presetLabel(caption(body)),
      refusalLabel(PlainText::label(caption(body))),
      figureArea(new QWidget(body)) {
    enabledBox->setObjectName("environmentEnabledBox");
    presetBox->setObjectName("environmentPresetBox");
    presetBox->setParent(body);
    auto* content = switchedArea(*this, "environmentView", *enabledBox, *body, *noteLabel);
    content->addWidget(presetLabel);
    content->addWidget(presetBox);
    for (const auto preset : EnvironmentPreset::all())
        presetBox->addItem(QString(), static_cast<int>(preset));
    // Each caption beside its field; a caption wraps where a language's is long.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    int row = 0;
    for (const auto& parameter : EnvironmentParameter::all()) {
        auto* label = caption(body);
        auto* edit = new QLineEdit(body);
        edit->setObjectName(fieldName(parameter.scopeKey(), parameter.key()));
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(56);
        edit->setMaximumWidth(96);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        captions.push_back(label);
        fields.push_back(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { emit settingsEdited(); });
    }
    content->addLayout(grid);
    refusalLabel->setObjectName("environmentRefusals");
    setTextColor(*refusalLabel, "errorColor");
    refusalLabel->hide();
    content->addWidget(refusalLabel);
    figureArea->setObjectName("environmentFigures");
    auto* lines = new QVBoxLayout(figureArea);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    content->addWidget(figureArea);
    body->hide();

    connect(enabledBox, &QCheckBox::toggled, this, [this](bool on) {
        body->setVisible(on);
        emit enabledToggled(on);
    });
    connect(presetBox, &QComboBox::activated, this, [this](int index) {
        emit presetChosen(
            static_cast<EnvironmentSettings::Preset>(presetBox->itemData(index).toInt()));
    });
}

void EnvironmentPanel::updateTexts(const TextLookup& texts) {
    this->texts = texts;
    enabledBox->setText(QtText::of(texts, TextKey::calculatorEnvironmentOption));
    setFigureText(*noteLabel, texts.text(TextKey::calculatorEnvironmentNote));
    setFigureText(*presetLabel, texts.text(TextKey::calculatorEnvironmentPresetChoice));
    presetBox->setAccessibleName(presetLabel->text());
    for (int at = 0; at < presetBox->count(); ++at) {
        const auto preset =
            static_cast<EnvironmentSettings::Preset>(presetBox->itemData(at).toInt());
        presetBox->setItemText(at,
                               QtText::of(texts, std::string(EnvironmentPreset::nameKey(preset))));
    }
    const auto& all = EnvironmentParameter::all();
    for (std::size_t at = 0; at < all.size(); ++at) {
        setFigureText(*captions[at], all[at].name(texts));
        fields[at]->setAccessibleName(captions[at]->text());
    }
}

void EnvironmentPanel::showEnabled(bool on) {
    enabledBox->setChecked(on);
    body->setVisible(on);
}

void EnvironmentPanel::showSettings(const EnvironmentSettings& settings) {
    presetBox->setCurrentIndex(presetBox->findData(static_cast<int>(settings.preset)));
    const NumberReader reader(texts.languageCode());
    const auto& all = EnvironmentParameter::all();
    for (std::size_t at = 0; at < all.size(); ++at) {
        // A marked field keeps what the person typed until it is mended.
        if (!RefusedField::isMarked(*fields[at]))
            fields[at]->setText(QString::fromStdString(reader.fieldText(all[at].value(settings))));
    }
}

EnvironmentSettings EnvironmentPanel::editedSettings(const EnvironmentSettings& previous) {
    const NumberReader reader(texts.languageCode());
    EnvironmentSettings settings = previous;
    const auto& all = EnvironmentParameter::all();
    for (std::size_t at = 0; at < all.size(); ++at) {
        QLineEdit& field = *fields[at];
        const auto read = reader.decimal(field.text().toStdString());
        std::optional<QString> refusal;
        if (read) {
            all[at].value(settings) = *read;
            field.setText(QString::fromStdString(reader.fieldText(*read)));
        } else {
            refusal = QString::fromStdString(reader.message(read.error(), texts));
        }
        refusals.erase(&field);
        if (refusal) refusals[&field] = field.accessibleName() + ": " + *refusal;
        RefusedField::show(field, *refusalLabel, refusal);
    }
    FigureLines::showRefusals(*refusalLabel, refusals);
    return settings;
}

void EnvironmentPanel::showFigures(const std::vector<std::string>& lines) {
    FigureLines::show(*figureArea, lines);
}

QStringList EnvironmentPanel::figureLines() const {
    return FigureLines::of(*figureArea);
}

QLineEdit* EnvironmentPanel::field(std::string_view scopeKey, std::string_view key) const {
    return findChild<QLineEdit*>(fieldName(scopeKey, key));
}
