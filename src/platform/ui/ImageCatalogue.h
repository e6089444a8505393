#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <string>

// The named images of the application ("logo", "tick", "oval", "Home_Button", ...), drawn
// as SVG files compiled in under ":/images/<name>.svg" and rendered at the size asked
// for. Main thread only.
class ImageCatalogue final {
public:
    static bool contains(const std::string& name);
    // A transparent pixmap of that size when there is no such image.
    static QPixmap pixmap(const std::string& name, QSize size);
    // Drawn from the SVG itself at whatever size and device pixel ratio it is shown; `size`
    // only matters for the empty icon of a name that has no image.
    static QIcon icon(const std::string& name, QSize size);
    // The image at its natural size in points (QImage::deviceIndependentSize), drawn at
    // `scale` pixels per point; a null image when there is no such image.
    static QImage naturalImage(const std::string& name, qreal scale);
};
