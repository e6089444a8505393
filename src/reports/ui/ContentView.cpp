#include "reports/ui/ContentView.h"

#include <QVBoxLayout>
#include <algorithm>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/QtText.h"
#include "reports/ui/PDFCreator.h"

ContentView::ContentView(int width, QWidget* parent) : QWidget(parent) {
    setFixedSize(width, viewHeight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, ColorCatalogue::named("whiteColor", Qt::white));
    setPalette(background);
    auto* rows = BoxLayout::column(this, {0, 0, 0, 0}, 0);
    for (auto& cell : cells) {
        cell = new ContentTableViewCell(this);
        rows->addWidget(cell);
    }
    rows->addStretch(1);
}

void ContentView::configure(const TextLookup& texts, const ContentTableViewCell::Values& current,
                            const ContentTableViewCell::Values& future) {
    cells[0]->configure(texts, QtText::of(texts, TextKey::calculatorCurrentButton), current, true);
    cells[1]->configure(texts, QtText::of(texts, TextKey::calculatorFutureButton), future, false);
    // A row is rowHeight high unless its texts, wrapped at this width, need more (a long
    // caption takes two lines in some languages).
    for (ContentTableViewCell* cell : cells) {
        const int needed = cell->layout()->totalHeightForWidth(width());
        cell->setFixedHeight(std::max(ContentTableViewCell::rowHeight, needed));
    }
}

QPicture ContentView::picture(int width, const TextLookup& texts,
                              const ContentTableViewCell::Values& current,
                              const ContentTableViewCell::Values& future) {
    ContentView view(width);
    view.configure(texts, current, future);
    return PDFCreator::recordingLaidOut(view, view.size());
}
