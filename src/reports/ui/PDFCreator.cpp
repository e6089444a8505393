#include "reports/ui/PDFCreator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <cmath>

#include "platform/TextKey.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/QtText.h"
#include "reports/ui/PDFAuthor.h"

namespace {

constexpr const char* documentAuthor = "Velmora";
constexpr qreal pictureScale = 2;  // pixels per point of the logo

// Replays `picture` scaled into `target`. A picture is replayed at the ratio of the page's
// resolution to its own (a point of the page against a pixel of the screen); its pixels are
// the page's points, so that ratio is undone.
void drawPicture(QPainter& painter, const QPicture& picture, const QRectF& target) {
    const QRectF natural = picture.boundingRect();
    const qreal dpiX = qreal(picture.logicalDpiX()) / painter.device()->logicalDpiX();
    const qreal dpiY = qreal(picture.logicalDpiY()) / painter.device()->logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(dpiX * target.width() / natural.width(),
                  dpiY * target.height() / natural.height());
    painter.drawPicture(-natural.topLeft(), picture);
    painter.restore();
}

}  // namespace

PDFCreator::PDFCreator(const TextLookup& texts, QPicture image, QString contactInfo,
                       QPicture contentView, QSizeF screenSize)
    : title(QtText::of(texts, TextKey::calculatorChartButton)),
      image(std::move(image)),
      contactInfo(std::move(contactInfo)),
      contentView(std::move(contentView)),
      screenSize(screenSize) {}

QSizeF PDFCreator::pageSize() const {
    return {screenSize.width(), screenSize.height() * 1.5};
}

QFont PDFCreator::titleFont() const {
    QFont font = FontCatalogue::namedOrSystem("SFProText-Regular", int(headingFontSize));
    // A pixel of the page's painter is a point.
    font.setPixelSize(int(headingFontSize));
    return forPage(font);
}

QFont PDFCreator::forPage(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

qreal PDFCreator::titleBottom() const {
    return 86 + QFontMetricsF(titleFont()).height();
}

QByteArray PDFCreator::makePDFData() const {
    const qreal W = pageSize().width();
    const qreal H = pageSize().height();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(documentAuthor);
        // One unit of the painter is one point of the page.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(pageSize(), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::LosslessImageRendering);

        if (const QImage mark = ImageCatalogue::naturalImage(logoName, pictureScale);
            !mark.isNull()) {
            const QSizeF size = mark.deviceIndependentSize();
            painter.drawImage(QRectF((W - size.width()) / 2, 20, size.width(), size.height()),
                              mark);
        }

        painter.fillRect(QRectF(0, 80, W, 35), ColorCatalogue::named("blueColor", Qt::blue));
        painter.setFont(titleFont());
        painter.setPen(Qt::white);
        const qreal B = titleBottom();
        painter.drawText(QRectF(25, 86, W, B - 86), Qt::AlignLeft | Qt::AlignTop, title);

        qreal pictureBottom = B + 18;
        const QSizeF chart = image.boundingRect().size();
        if (!chart.isEmpty()) {
            const qreal s = std::min(0.8 * W / chart.width(), 0.4 * H / chart.height());
            const QSizeF drawn = chart * s;
            drawPicture(painter, image,
                        QRectF((W - drawn.width()) / 2, B + 18, drawn.width(), drawn.height()));
            pictureBottom += drawn.height();
        }

        const QSizeF details = contentView.boundingRect().size();
        if (!details.isEmpty()) {
            drawPicture(painter, contentView, QRectF(QPointF(0, pictureBottom + 18), details));
        }

        if (!contactInfo.isEmpty()) {
            QFont contactFont = forPage(FontCatalogue::systemFont(10));
            contactFont.setPixelSize(10);
            painter.setFont(contactFont);
            painter.setPen(Qt::black);
            const qreal th = QFontMetricsF(contactFont).height();
            const qreal strip = W / contactCopies;
            painter.save();
            // Read upwards: the rotated x runs up the page from its bottom edge.
            painter.rotate(-90);
            for (int i = 0; i < int(contactCopies); ++i) {
                painter.drawText(QRectF(5 - H, (strip - th) / 2 + i * strip, H - 10, th),
                                 Qt::AlignLeft | Qt::AlignTop, contactInfo);
            }
            painter.restore();
        }
        if (!assumptions.empty()) drawAssumptions(writer, painter);
    }
    buffer.close();
    // QPdfWriter cannot name an author; qpdf adds it to the finished bytes.
    return PDFAuthor::withAuthor(bytes, documentAuthor);
}

void PDFCreator::drawAssumptions(QPdfWriter& writer, QPainter& painter) const {
    const qreal W = pageSize().width();
    const qreal H = pageSize().height();
    constexpr qreal margin = 25;
    QFont heading = forPage(FontCatalogue::boldSystemFont(12));
    heading.setPixelSize(12);
    QFont body = forPage(FontCatalogue::systemFont(9));
    body.setPixelSize(9);
    qreal y = H;  // starts a page at the first line
    const auto draw = [&](const QString& text, const QFont& font, qreal gapBefore) {
        const QRectF room(margin, 0, W - 2 * margin, H);
        const qreal height =
            QFontMetricsF(font).boundingRect(room, Qt::TextWordWrap, text).height();
        if (y + gapBefore + height > H - margin) {
            writer.newPage();
            painter.setPen(Qt::black);
            painter.setFont(heading);
            y = margin;
            const qreal titleHeight = QFontMetricsF(heading).height();
            painter.drawText(QRectF(margin, y, W - 2 * margin, titleHeight),
                             Qt::AlignLeft | Qt::AlignTop, assumptionsTitle);
            y += titleHeight + 10;
            gapBefore = 0;
        }
        y += gapBefore;
        painter.setFont(font);
        painter.drawText(QRectF(margin, y, W - 2 * margin, height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        y += height;
    };
    for (const auto& [section, lines] : assumptions) {
        draw(section, heading, 12);
        for (const QString& line : lines)
            draw(line, body, 3);
    }
}

QImage PDFCreator::snapshot(QWidget& view, qreal scale) {
    const QSize size = view.size();
    if (size.isEmpty()) return {};
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    view.render(&picture);
    return picture;
}

namespace {

// Sends what is posted to `view`, its descendants and the items of the scenes they show.
void sendPostedEventsWithin(QWidget& view) {
    QList<QObject*> receivers{&view};
    receivers += view.findChildren<QObject*>();
    for (auto* graphics : view.findChildren<QGraphicsView*>()) {
        if (!graphics->scene()) continue;
        receivers.append(graphics->scene());
        for (auto* item : graphics->scene()->items())
            if (auto* object = item->toGraphicsObject()) receivers.append(object);
    }
    for (auto* receiver : receivers)
        QCoreApplication::sendPostedEvents(receiver);
}

// Records `view` and its visible descendants, each into a picture of its own drawn at its
// place: a graphics view recorded under a painter that is moved sets the clips of its items
// after the first moved twice, which hides those items (the bars' labels).
void renderEachWidget(QPainter& painter, QWidget& view, QPoint at) {
    QPicture own;
    {
        QPainter ownPainter(&own);
        view.render(&ownPainter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
    painter.drawPicture(at, own);
    for (QObject* child : view.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&view)) continue;
        renderEachWidget(painter, *widget, at + widget->pos());
    }
}

}  // namespace

void PDFCreator::layOutOffScreen(QWidget& view, QSize size) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    if (view.layout()) view.layout()->activate();
    // What the show posted to the view's own parts (layout requests of the children, the
    // charts' scene layout) is done before the picture; the rest of the app's queued work
    // waits for the event loop, as it would without a report.
    sendPostedEventsWithin(view);
}

QImage PDFCreator::snapshotLaidOut(QWidget& view, QSize size, qreal scale) {
    layOutOffScreen(view, size);
    QImage taken = snapshot(view, scale);
    view.hide();
    return taken;
}

QPicture PDFCreator::recording(QWidget& view) {
    QPicture picture;
    if (view.size().isEmpty()) return picture;
    QPainter painter(&picture);
    renderEachWidget(painter, view, QPoint(0, 0));
    painter.end();
    // The widget's own rectangle, whatever it leaves unpainted at its edges.
    picture.setBoundingRect(QRect(QPoint(0, 0), view.size()));
    return picture;
}

QPicture PDFCreator::recordingLaidOut(QWidget& view, QSize size) {
    // Laid out in the fonts the page writes, so that the text keeps its places.
    view.setFont(forPage(view.font()));
    for (QWidget* part : view.findChildren<QWidget*>())
        part->setFont(forPage(part->font()));
    layOutOffScreen(view, size);
    QPicture taken = recording(view);
    view.hide();
    return taken;
}

QPicture PDFCreator::pictureOf(const QImage& image) {
    QPicture picture;
    const QSizeF size = image.deviceIndependentSize();
    if (size.isEmpty()) return picture;
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    picture.setBoundingRect(QRect(QPoint(0, 0), size.toSize()));
    return picture;
}
