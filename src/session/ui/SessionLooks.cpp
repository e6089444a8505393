#include "session/ui/SessionLooks.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPalette>

#include "platform/ui/ColorCatalogue.h"

void SessionLooks::applyButton(QAbstractButton& button, ViewState state) {
    const char* name = state == ViewState::enable ? "enableButtonColor" : "disableButtonColor";
    const QString color = ColorCatalogue::named(name, Qt::gray).name();
    button.setStyleSheet(QString("QAbstractButton { background-color: %1; border: 1px solid %1; "
                                 "border-radius: 8px; color: white; padding: 10px; }")
                             .arg(color));
}

void SessionLooks::applyTextColor(QLineEdit& field, const char* colorName) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Text, ColorCatalogue::named(colorName, Qt::black));
    field.setPalette(palette);
}
