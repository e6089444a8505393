#include "calculator/ui/InputSaveButtonTableViewCell.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ColorCatalogue.h"

InputSaveButtonTableViewCell::InputSaveButtonTableViewCell(QWidget* parent)
    : QWidget(parent), saveButton(new QPushButton(this)) {
    setObjectName(reuseIdentifier);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 16, 15, 16);
    layout->addWidget(saveButton);
    saveButton->setMinimumHeight(44);
    connect(saveButton, &QPushButton::clicked, this,
            &InputSaveButtonTableViewCell::saveButtonPressed);
}

void InputSaveButtonTableViewCell::configure(const QString& title, bool enabled) {
    saveButton->setText(title);
    saveButton->setEnabled(enabled);
    const QColor color =
        ColorCatalogue::named(enabled ? "enableButtonColor" : "disableButtonColor", Qt::gray);
    saveButton->setStyleSheet(QString("QPushButton { background-color: %1; color: white; border: "
                                      "none; border-radius: 8px; font-weight: bold; "
                                      "font-size: 16px; }")
                                  .arg(color.name()));
}
