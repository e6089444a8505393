#pragma once

#include <QString>
#include <string>

class QAbstractButton;
class QColor;
class QLabel;
class QVBoxLayout;
class QWidget;

// The calculator screen's look, shared by the screen and its panels: named colours on
// rounded areas, captions, amounts and coloured buttons. Main thread only.
namespace CalculatorStyle {

// Space around the scenario panels and inside them.
constexpr int margin = 14;

QString colorName(const char* name, const QColor& fallback);
void setTextColor(QWidget& widget, const char* name);
// A widget whose style sheet draws its background: a rounded area in a named colour.
// The style sheet selects the widget by `objectName`, which it also becomes.
void setArea(QWidget& area, const char* objectName, const char* color, int radius);
// A view that a tick box turns on: `panel` becomes a white area named `objectName`
// holding the box over `body`; returns the layout of `body`, whose first row is `note`.
QVBoxLayout* switchedArea(QWidget& panel, const char* objectName, QWidget& box, QWidget& body,
                          QWidget& note);
// A button in a named background colour with a white title.
void setButtonColor(QAbstractButton& button, const char* color);
// A wrapping caption in the primary text colour.
QLabel* caption(QWidget* parent);
// An amount: bold, right-aligned, at least `minimumWidth` wide so that it is never cut.
QLabel* amountLabel(QWidget* parent, int pointSize, int minimumWidth);
// A figure line under the charts and in the sensitivity table: bold, wrapping.
QLabel* figureLabel(QWidget* parent, int pointSize = 14);
// Sets a figure's text, which is also what a screen reader reads.
void setFigureText(QLabel& label, const std::string& text);

}  // namespace CalculatorStyle
