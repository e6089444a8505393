#include "ReportPage.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <cmath>

#include "reports/ui/ContentView.h"
#include "reports/ui/PDFCreator.h"

namespace ReportPage {

QByteArray composed(const TextLookup& texts) {
    const ContentTableViewCell::Values current = {"€566", "€312", "€38", "€44", "€170"};
    const ContentTableViewCell::Values future = {"€365", "€125", "€31", "€38", "€170"};
    QImage chart(716, 1120, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.fillRect(120, 160, 200, 400, QColor(38, 166, 154));
    painter.fillRect(400, 300, 200, 260, QColor(92, 107, 192));
    painter.end();
    return PDFCreator(texts, PDFCreator::pictureOf(chart), QString(),
                      ContentView::picture(390, texts, current, future))
        .makePDFData();
}

QImage render(const QByteArray& pdf, int page, qreal pixelsPerPoint) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || page >= document.pageCount()) return {};
    const QSize size = (document.pagePointSize(page) * pixelsPerPoint).toSize();
    const QImage drawn = document.render(page, size);
    // The reader leaves the paper transparent.
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, drawn);
    return paper;
}

double differingShare(const QImage& a, const QImage& b, const QRect& region,
                      double colourDistance) {
    if (a.size() != b.size()) return 1;
    const QRect within = region & a.rect();
    if (within.isEmpty()) return 0;
    const double limit = colourDistance * std::sqrt(3.0) * 255;
    qint64 differing = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const double distance =
                std::hypot(p.red() - q.red(), p.green() - q.green(), p.blue() - q.blue());
            if (distance > limit) ++differing;
        }
    }
    return double(differing) / (double(within.width()) * within.height());
}

}  // namespace ReportPage
