#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>

namespace {

constexpr int spokes = 12;

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : QWidget(parent) {
    timer.setInterval(80);
    connect(&timer, &QTimer::timeout, this, [this] {
        step = (step + 1) % spokes;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ActivityIndicatorView::startAnimating() {
    timer.start();
    show();
    raise();
    emit animatingChanged(true);
}

void ActivityIndicatorView::stopAnimating() {
    timer.stop();
    hide();
    emit animatingChanged(false);
}

void ActivityIndicatorView::setColor(const QColor& newColor) {
    color = newColor;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        QColor shade = color;
        // The newest spoke is darkest; the others fade behind it.
        shade.setAlphaF(0.15 + 0.85 * ((spoke + spokes - step) % spokes) / (spokes - 1.0));
        painter.setPen(QPen(shade, radius / 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.rotate(360.0 / spokes);
    }
}
