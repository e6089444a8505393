#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

// The lines of a panel's figures, a label each in an area with a vertical layout (labels made
// as needed, the rest hidden), and the reasons of the panel's refused fields under its
// fields. Shared by the life-cycle and the environmental panels. Main thread only.
class FigureLines final {
public:
    static void show(QWidget& area, const std::vector<std::string>& lines);
    // The lines the area shows now.
    static QStringList of(const QWidget& area);
    // One line for each field still refused, so that mending one leaves the others' reasons.
    static void showRefusals(QLabel& label, const std::map<const QLineEdit*, QString>& refusals);
};
