#include "calculator/ui/CalculatorStyle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"

namespace CalculatorStyle {

QString colorName(const char* name, const QColor& fallback) {
    return ColorCatalogue::named(name, fallback).name();
}

void setTextColor(QWidget& widget, const char* name) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named(name, Qt::black));
    widget.setPalette(palette);
}

void setArea(QWidget& area, const char* objectName, const char* color, int radius) {
    area.setObjectName(objectName);
    area.setAttribute(Qt::WA_StyledBackground);
    area.setStyleSheet(QString("#%1 { background-color: %2; border-radius: %3px; }")
                           .arg(objectName, colorName(color, Qt::white))
                           .arg(radius));
}

QVBoxLayout* switchedArea(QWidget& panel, const char* objectName, QWidget& box, QWidget& body,
                          QWidget& note) {
    setArea(panel, objectName, "whiteColor", 12);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(&box);
    layout->addWidget(&body);
    auto* content = new QVBoxLayout(&body);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    content->addWidget(&note);
    return content;
}

void setButtonColor(QAbstractButton& button, const char* color) {
    button.setStyleSheet(
        QString("QAbstractButton { background-color: %1; color: white; "
                "border: none; border-radius: 8px; font-weight: bold; "
                "font-size: 15px; padding: 8px; }"
                "QAbstractButton:focus { border: 2px solid %2; }")
            .arg(colorName(color, Qt::gray), colorName("headingColor", Qt::black)));
}

QLabel* caption(QWidget* parent) {
    auto* label = PlainText::label(new QLabel(parent));
    label->setWordWrap(true);
    label->setFont(FontCatalogue::systemFont(13));
    setTextColor(*label, "primaryTextColor");
    return label;
}

QLabel* amountLabel(QWidget* parent, int pointSize, int minimumWidth) {
    auto* label = PlainText::label(new QLabel(parent));
    label->setFont(FontCatalogue::boldSystemFont(pointSize));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(minimumWidth);
    setTextColor(*label, "headingColor");
    return label;
}

QLabel* figureLabel(QWidget* parent, int pointSize) {
    auto* label = PlainText::label(new QLabel(parent));
    label->setWordWrap(true);
    label->setFont(FontCatalogue::boldSystemFont(pointSize));
    setTextColor(*label, "headingColor");
    return label;
}

void setFigureText(QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
    label.setAccessibleName(label.text());
}

}  // namespace CalculatorStyle
