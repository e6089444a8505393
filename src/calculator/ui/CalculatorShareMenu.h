#pragma once

#include <QMenu>
#include <functional>

#include "platform/TextLookup.h"

class QAction;
class QToolButton;

// The menu of the calculator's share button: what it offers besides saving the report,
// which a click on the button itself still does: "Export workbook…" and "Committee pack (PDF)…".
// Its texts are
// looked up each time it opens (not before), so they follow a change of language. Main thread only.
class CalculatorShareMenu final : public QMenu {
    Q_OBJECT

public:
    // The screen's look-up, asked for when the menu opens: the screen is given its view
    // model after the menu is made.
    using Texts = std::function<TextLookup()>;

    CalculatorShareMenu(Texts texts, QWidget* parent = nullptr);

    // Gives `button` the menu beside its own click; `exportWorkbook` runs when the
    // workbook is asked for, `committeePack` when the pack is.
    static CalculatorShareMenu* attach(QToolButton& button, Texts texts,
                                       std::function<void()> exportWorkbook,
                                       std::function<void()> committeePack);

    QAction* exportWorkbookAction;
    QAction* committeePackAction;

private:
    void updateTexts();

    Texts texts;
};
