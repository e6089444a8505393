#include "calculator/ui/CalculatorShareMenu.h"

#include <QAction>
#include <QToolButton>

CalculatorShareMenu::CalculatorShareMenu(Localized localized, QWidget* parent)
    : QMenu(parent), exportWorkbookAction(addAction(QString())), localized(std::move(localized)) {
    exportWorkbookAction->setObjectName("exportWorkbookAction");
    // The lookup may need a screen not finished yet: texts come when the menu opens.
    connect(this, &QMenu::aboutToShow, this, &CalculatorShareMenu::updateTexts);
}

CalculatorShareMenu* CalculatorShareMenu::attach(QToolButton& button, Localized localized,
                                                 std::function<void()> exportWorkbook) {
    auto* menu = new CalculatorShareMenu(std::move(localized), &button);
    connect(menu->exportWorkbookAction, &QAction::triggered, &button,
            [exportWorkbook = std::move(exportWorkbook)] { exportWorkbook(); });
    button.setMenu(menu);
    button.setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

void CalculatorShareMenu::updateTexts() {
    exportWorkbookAction->setText(localized("Calculator.Export.Workbook"));
}
