#include "calculator/ui/CalculatorShareMenu.h"

#include <QAction>
#include <QToolButton>

#include "platform/TextKey.h"
#include "platform/ui/QtText.h"

CalculatorShareMenu::CalculatorShareMenu(Texts texts, QWidget* parent)
    : QMenu(parent),
      exportWorkbookAction(addAction(QString())),
      committeePackAction(addAction(QString())),
      texts(std::move(texts)) {
    exportWorkbookAction->setObjectName("exportWorkbookAction");
    committeePackAction->setObjectName("committeePackAction");
    // The lookup may need a screen not finished yet: texts come when the menu opens.
    connect(this, &QMenu::aboutToShow, this, &CalculatorShareMenu::updateTexts);
}

CalculatorShareMenu* CalculatorShareMenu::attach(QToolButton& button, Texts texts,
                                                 std::function<void()> exportWorkbook,
                                                 std::function<void()> committeePack) {
    auto* menu = new CalculatorShareMenu(std::move(texts), &button);
    connect(menu->exportWorkbookAction, &QAction::triggered, &button,
            [exportWorkbook = std::move(exportWorkbook)] { exportWorkbook(); });
    connect(menu->committeePackAction, &QAction::triggered, &button,
            [committeePack = std::move(committeePack)] { committeePack(); });
    button.setMenu(menu);
    button.setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

void CalculatorShareMenu::updateTexts() {
    const TextLookup lookup = texts();
    exportWorkbookAction->setText(QtText::of(lookup, TextKey::calculatorExportWorkbook));
    committeePackAction->setText(QtText::of(lookup, TextKey::calculatorPackMenu));
}
