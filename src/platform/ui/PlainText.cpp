#include "platform/ui/PlainText.h"

#include <QLabel>

#include "platform/TerminalText.h"
#include "platform/UnicodeText.h"

QLabel* PlainText::label(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString PlainText::toolTip(const QString& text) {
    if (text.isEmpty()) return text;
    return "<p style='white-space:pre-wrap'>" + text.toHtmlEscaped() + "</p>";
}

QString PlainText::outside(const std::string& text) {
    return QString::fromStdString(UnicodeText::isolated(text));
}

QString PlainText::outside(const QString& text) {
    return outside(text.toStdString());
}

QString PlainText::fileNamePart(const std::string& text) {
    return outside(TerminalText::controlsEscaped(text));
}
