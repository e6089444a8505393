#include "platform/ui/PlainText.h"

#include <QLabel>

QLabel* PlainText::label(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString PlainText::toolTip(const QString& text) {
    if (text.isEmpty()) return text;
    return "<p style='white-space:pre-wrap'>" + text.toHtmlEscaped() + "</p>";
}
