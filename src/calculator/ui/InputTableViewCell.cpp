#include "calculator/ui/InputTableViewCell.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/RefusedField.h"

namespace {

void setColor(QWidget& widget, QPalette::ColorRole role, const char* name) {
    QPalette palette = widget.palette();
    palette.setColor(role, ColorCatalogue::named(name, Qt::black));
    widget.setPalette(palette);
}

}  // namespace

InputTableViewCell::InputTableViewCell(QWidget* parent)
    : QWidget(parent),
      headingLabel(PlainText::label(new QLabel(this))),
      inputTextField(new QLineEdit(this)),
      refusalLabel(PlainText::label(new QLabel(this))) {
    setObjectName(reuseIdentifier);
    auto* layout = BoxLayout::column(this, {15, 8, 15, 8}, 4);
    layout->addWidget(headingLabel);
    layout->addWidget(inputTextField);
    layout->addWidget(refusalLabel);
    refusalLabel->setObjectName("refusalLabel");
    refusalLabel->setWordWrap(true);
    refusalLabel->setFont(FontCatalogue::systemFont(12));
    setColor(*refusalLabel, QPalette::WindowText, "errorColor");
    refusalLabel->hide();

    headingLabel->setWordWrap(true);
    headingLabel->setFont(FontCatalogue::systemFont(13));
    setColor(*headingLabel, QPalette::WindowText, "secondaryTextColor");
    inputTextField->setMinimumHeight(36);
    inputTextField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setColor(*inputTextField, QPalette::Text, "primaryTextColor");

    connect(inputTextField, &QLineEdit::editingFinished, this,
            [this] { emit textFieldDidEndEditing(this); });
    connect(inputTextField, &QLineEdit::returnPressed, this,
            [this] { emit textFieldShouldReturn(this); });
}

void InputTableViewCell::configure(int tag, const QString& heading, const QString& value,
                                   bool editable, const std::optional<QString>& refusal) {
    inputTextField->setProperty("tag", tag);
    headingLabel->setText(heading);
    inputTextField->setAccessibleName(heading);
    if (inputTextField->text() != value && !inputTextField->hasFocus())
        inputTextField->setText(value);
    inputTextField->setReadOnly(!editable);
    // A read-only field is skipped by Tab and shows its text in the secondary colour.
    inputTextField->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    RefusedField::show(*inputTextField, *refusalLabel, std::nullopt);
    setColor(*inputTextField, QPalette::Text, editable ? "primaryTextColor" : "secondaryTextColor");
    if (refusal) RefusedField::show(*inputTextField, *refusalLabel, refusal);
}

int InputTableViewCell::tag() const {
    return inputTextField->property("tag").toInt();
}
