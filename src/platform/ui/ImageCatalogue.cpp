#include "platform/ui/ImageCatalogue.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/Log.h"

namespace {

QString pathOf(const std::string& name) {
    return ":/images/" + QString::fromStdString(name) + ".svg";
}

}  // namespace

bool ImageCatalogue::contains(const std::string& name) {
    return QFile::exists(pathOf(name));
}

QPixmap ImageCatalogue::pixmap(const std::string& name, QSize size) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid()) {
        Log::write("Images: no image named " + name);
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keeps the drawing's proportions, centred in the size asked for.
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                             (size.height() - drawn.height()) / 2),
                                     drawn));
    return image;
}

QIcon ImageCatalogue::icon(const std::string& name, QSize size) {
    // Drawn from the SVG at every size and pixel ratio a button asks for, so an icon stays
    // sharp on a screen at 200 % and on a window moved between screens.
    if (contains(name)) return QIcon(pathOf(name));
    return QIcon(pixmap(name, size));
}

QImage ImageCatalogue::naturalImage(const std::string& name, qreal scale) {
    QSvgRenderer renderer(pathOf(name));
    const QSize natural = renderer.isValid() ? renderer.defaultSize() : QSize();
    if (natural.isEmpty()) return {};
    QImage image(natural * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}
