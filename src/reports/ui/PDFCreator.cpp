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

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/QtText.h"
#include "reports/ui/PDFAuthor.h"

namespace {

constexpr const char* documentAuthor = "Velmora";
constexpr qreal pictureScale = 2;  // pixels per point of the logo

}  // namespace

PDFCreator::PDFCreator(const TextLookup& texts, QImage image, QString contactInfo,
                       QImage contentView, QSizeF screenSize)
    : title(QtText::of(texts, "Calculator.Chart.Button")),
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
        const QSizeF chart = image.deviceIndependentSize();
        if (!chart.isEmpty()) {
            const qreal s = std::min(0.8 * W / chart.width(), 0.4 * H / chart.height());
            const QSizeF drawn = chart * s;
            painter.drawImage(
                QRectF((W - drawn.width()) / 2, B + 18, drawn.width(), drawn.height()), image);
            pictureBottom += drawn.height();
        }

        const QSizeF details = contentView.deviceIndependentSize();
        if (!details.isEmpty()) {
            painter.drawImage(QRectF(QPointF(0, pictureBottom + 18), details), contentView);
        }

        if (!contactInfo.isEmpty()) {
            QFont contactFont = FontCatalogue::systemFont(10);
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
    QFont heading = FontCatalogue::boldSystemFont(12);
    heading.setPixelSize(12);
    QFont body = FontCatalogue::systemFont(9);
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

}  // namespace

QImage PDFCreator::snapshotLaidOut(QWidget& view, QSize size, qreal scale) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    if (view.layout()) view.layout()->activate();
    // What the show posted to the view's own parts (layout requests of the children, the
    // charts' scene layout) is done before the picture; the rest of the app's queued work
    // waits for the event loop, as it would without a report.
    sendPostedEventsWithin(view);
    QImage taken = snapshot(view, scale);
    view.hide();
    return taken;
}
