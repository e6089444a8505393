#include "ScreenPixels.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

namespace ScreenPixels {

QImage grab(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect regionOf(const QImage& picture, const QColor& colour, int least) {
    constexpr int tolerance = 8;
    QRect found;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            if (std::abs(qRed(pixel) - colour.red()) > tolerance ||
                std::abs(qGreen(pixel) - colour.green()) > tolerance ||
                std::abs(qBlue(pixel) - colour.blue()) > tolerance)
                continue;
            found |= QRect(x, y, 1, 1);
            ++count;
        }
    }
    return count >= least ? found : QRect();
}

}  // namespace ScreenPixels
