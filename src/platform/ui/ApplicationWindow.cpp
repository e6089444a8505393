#include "platform/ui/ApplicationWindow.h"

#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"

namespace {

// The logo's size on the sign-in screen, so that the picture leads into it.
constexpr QSize logoSize(200, 54);

}  // namespace

ApplicationWindow::ApplicationWindow(QWidget* parent)
    : QWidget(parent), logo(ImageCatalogue::pixmap("logo", logoSize)) {
    BoxLayout::column(this, {0, 0, 0, 0}, 0);
}

void ApplicationWindow::setRootView(QWidget* view) {
    delete root;
    root = view;
    layout()->addWidget(view);
    view->show();
    update();
}

void ApplicationWindow::paintEvent(QPaintEvent*) {
    if (root) return;
    QPainter painter(this);
    painter.fillRect(rect(), ColorCatalogue::named("whiteColor", Qt::white));
    painter.drawPixmap(QPoint((width() - logoSize.width()) / 2, (height() - logoSize.height()) / 2),
                       logo);
}
