#include "calculator/ui/InputSaveButtonTableViewCell.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"

InputSaveButtonTableViewCell::InputSaveButtonTableViewCell(QWidget* parent)
    : QWidget(parent),
      noteLabel(PlainText::label(new QLabel(this))),
      saveButton(new QPushButton(this)) {
    setObjectName(reuseIdentifier);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 16, 15, 16);
    layout->setSpacing(10);
    layout->addWidget(noteLabel);
    layout->addWidget(saveButton);
    noteLabel->setObjectName("leftOutNote");
    noteLabel->setWordWrap(true);
    noteLabel->setFont(FontCatalogue::systemFont(13));
    noteLabel->hide();
    saveButton->setMinimumHeight(44);
    connect(saveButton, &QPushButton::clicked, this,
            &InputSaveButtonTableViewCell::saveButtonPressed);
}

void InputSaveButtonTableViewCell::configure(const QString& title, bool enabled,
                                             const QString& note) {
    noteLabel->setText(note);
    noteLabel->setVisible(!note.isEmpty());
    saveButton->setText(title);
    saveButton->setEnabled(enabled);
    const QColor color =
        ColorCatalogue::named(enabled ? "enableButtonColor" : "disableButtonColor", Qt::gray);
    saveButton->setStyleSheet(QString("QPushButton { background-color: %1; color: white; border: "
                                      "none; border-radius: 8px; font-weight: bold; "
                                      "font-size: 16px; }")
                                  .arg(color.name()));
}
