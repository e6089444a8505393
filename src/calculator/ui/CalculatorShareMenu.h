#pragma once

#include <QMenu>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QToolButton;

// The menu of the calculator's share button: what it offers besides saving the report,
// which a click on the button itself still does. Today "Export workbook…". Its texts are
// looked up each time it opens (not before), so they follow a change of language. Main thread only.
class CalculatorShareMenu final : public QMenu {
    Q_OBJECT

public:
    // The text of a dotted key in the language in use.
    using Localized = std::function<QString(const std::string& key)>;

    CalculatorShareMenu(Localized localized, QWidget* parent = nullptr);

    // Gives `button` the menu beside its own click; `exportWorkbook` runs when the
    // workbook is asked for.
    static CalculatorShareMenu* attach(QToolButton& button, Localized localized,
                                       std::function<void()> exportWorkbook);

    QAction* exportWorkbookAction;

private:
    void updateTexts();

    Localized localized;
};
