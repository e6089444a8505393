#include "platform/ui/RefusedField.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/ui/ColorCatalogue.h"

namespace {

constexpr const char* markedProperty = "refused";
// The text colour the field had before it was marked, given back when it is mended.
constexpr const char* unmarkedColorProperty = "unmarkedTextColor";

void setTextColor(QLineEdit& field, const QColor& color) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Text, color);
    field.setPalette(palette);
}

}  // namespace

void RefusedField::show(QLineEdit& field, QLabel& label, const std::optional<QString>& reason) {
    const bool marked = reason.has_value();
    if (marked && !isMarked(field)) {
        field.setProperty(unmarkedColorProperty, field.palette().color(QPalette::Text));
        setTextColor(field, ColorCatalogue::named("errorColor", Qt::red));
    } else if (!marked && isMarked(field)) {
        setTextColor(field, field.property(unmarkedColorProperty).value<QColor>());
    }
    field.setProperty(markedProperty, marked);
    field.setAccessibleDescription(marked ? *reason : QString());
    label.setText(marked ? *reason : QString());
    label.setVisible(marked);
}

bool RefusedField::isMarked(const QLineEdit& field) {
    return field.property(markedProperty).toBool();
}
