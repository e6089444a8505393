#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/ColorCatalogue.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/PDFCreator.h"
#include "shell/AppDependencies.h"

// The report page drawn by PDFCreator, read back: rendered by Qt's PDF reader and probed
// pixel by pixel at the band and at the edges of the pictures, and its document
// information as poppler's pdfinfo shows it.

namespace {

constexpr qreal pixelsPerPoint = 2;

// A picture of one colour whose natural size is `size` points, taken at 2 pixels a point.
QPicture picture(QSizeF size, QColor color) {
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(2);
    return PDFCreator::pictureOf(image);
}

QImage rendered(const QByteArray& pdf, QSizeF* pointSize = nullptr, int* pages = nullptr) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (pages) *pages = document.pageCount();
    if (document.pageCount() < 1) return {};
    const QSizeF size = document.pagePointSize(0);
    if (pointSize) *pointSize = size;
    const QImage page = document.render(0, (size * pixelsPerPoint).toSize());
    // The reader leaves the page transparent where nothing is drawn.
    QImage white(page.size(), QImage::Format_ARGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, page);
    return white;
}

bool near(QColor seen, QColor wanted) {
    return std::abs(seen.red() - wanted.red()) < 40 &&
           std::abs(seen.green() - wanted.green()) < 40 &&
           std::abs(seen.blue() - wanted.blue()) < 40;
}

QColor at(const QImage& page, QPointF point) {
    return page.pixelColor((point * pixelsPerPoint).toPoint());
}

// The points covered by `color`, as one rectangle; only those within `area` when given.
QRectF extent(const QImage& page, QColor color, QRectF area = {}) {
    const QRect pixels = area.isEmpty() ? page.rect()
                                        : QRect((area.topLeft() * pixelsPerPoint).toPoint(),
                                                (area.size() * pixelsPerPoint).toSize());
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (!near(QColor(line[x]), color)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return QRectF(left / pixelsPerPoint, top / pixelsPerPoint, (right - left + 1) / pixelsPerPoint,
                  (bottom - top + 1) / pixelsPerPoint);
}

// Whether anything dark is drawn in the rectangle of points.
bool inked(const QImage& page, QRectF points) {
    const QRect pixels = QRect((points.topLeft() * pixelsPerPoint).toPoint(),
                               (points.size() * pixelsPerPoint).toSize())
                             .intersected(page.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (QColor(page.pixel(x, y)).lightness() < 128) return true;
    return false;
}

QString pdfinfo(const QByteArray& pdf) {
    QTemporaryDir folder;
    const QString path = folder.filePath("report.pdf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(UiTestSupport::patienceMs);
    return QString::fromUtf8(info.readAllStandardOutput());
}

void compareRect(QRectF seen, QRectF wanted) {
    // A point either way: the page is read back at two pixels a point, edges smoothed.
    const qreal tolerance = 1.0;
    QVERIFY2(std::abs(seen.left() - wanted.left()) <= tolerance &&
                 std::abs(seen.top() - wanted.top()) <= tolerance &&
                 std::abs(seen.width() - wanted.width()) <= tolerance &&
                 std::abs(seen.height() - wanted.height()) <= tolerance,
             qPrintable(QString("drawn at %1,%2 %3x%4, wanted %5,%6 %7x%8")
                            .arg(seen.left())
                            .arg(seen.top())
                            .arg(seen.width())
                            .arg(seen.height())
                            .arg(wanted.left())
                            .arg(wanted.top())
                            .arg(wanted.width())
                            .arg(wanted.height())));
}

}  // namespace

class PDFCreatorTest final : public QObject {
    Q_OBJECT

private slots:
    void chartPictureIsScaledIntoItsShareOfThePageAndCentred_data();
    void chartPictureIsScaledIntoItsShareOfThePageAndCentred();
    void bandLogoAndTitleKeepTheirPlaces_data();
    void bandLogoAndTitleKeepTheirPlaces();
    void contactTextIsDrawnInEightStripsOnlyWhenThereIsOne();
    void documentInformationNamesVelmoraAndTheLocalisedTitle();
    void detailsAreRecordedAtTheirLaidOutSize();
    void takingAPictureLeavesTheAppsQueuedWorkQueued();

private:
    const TextLookup texts = AppDependencies::standard().texts;
};

void PDFCreatorTest::chartPictureIsScaledIntoItsShareOfThePageAndCentred_data() {
    QTest::addColumn<QSizeF>("chart");
    QTest::addColumn<QRectF>("wanted");  // x, width and height; y follows the title
    QTest::newRow("a small picture is enlarged: 100 x 50 drawn 312 x 156 at x 39")
        << QSizeF(100, 50) << QRectF(39, 0, 312, 156);
    QTest::newRow("a tall picture is limited by 40 % of the page height")
        << QSizeF(100, 1000) << QRectF((390 - 50.64) / 2, 0, 50.64, 506.4);
    QTest::newRow("a wide picture is limited by 80 % of the page width")
        << QSizeF(1000, 100) << QRectF(39, 0, 312, 31.2);
}

void PDFCreatorTest::chartPictureIsScaledIntoItsShareOfThePageAndCentred() {
    QFETCH(QSizeF, chart);
    QFETCH(QRectF, wanted);
    const QColor red(220, 20, 20), green(20, 200, 60);
    PDFCreator creator(texts, picture(chart, red), QString(), picture(QSizeF(390, 900), green));
    QSizeF pageSize;
    int pages = 0;
    const QImage page = rendered(creator.makePDFData(), &pageSize, &pages);
    QCOMPARE(pages, 1);
    QCOMPARE(pageSize, QSizeF(390, 1266));

    const qreal top = creator.titleBottom() + 18;
    compareRect(extent(page, red), QRectF(wanted.left(), top, wanted.width(), wanted.height()));
    // The details picture: at its natural size 18 points below the chart, cut at the page
    // edge.
    const qreal detailsTop = top + wanted.height() + 18;
    compareRect(extent(page, green),
                QRectF(0, detailsTop, 390, std::min<qreal>(900, 1266 - detailsTop)));
}

void PDFCreatorTest::bandLogoAndTitleKeepTheirPlaces_data() {
    QTest::addColumn<QString>("logoName");
    QTest::newRow("with the logo") << "logo";
    QTest::newRow("without a logo the band still starts at y 80") << "no such logo";
}

void PDFCreatorTest::bandLogoAndTitleKeepTheirPlaces() {
    QFETCH(QString, logoName);
    PDFCreator creator{texts, QPicture(), QString(), QPicture()};
    creator.logoName = logoName.toStdString();
    const QImage page = rendered(creator.makePDFData());
    const QColor blue = ColorCatalogue::named("blueColor", Qt::blue);

    // The band: 390 x 35 at y 80, probed beside the title.
    // Beside the logo, which has blue of its own.
    compareRect(extent(page, blue, QRectF(330, 60, 60, 80)), QRectF(330, 80, 60, 35));
    QVERIFY(near(at(page, {380, 81}), blue));
    QVERIFY(near(at(page, {380, 114}), blue));
    QVERIFY(!near(at(page, {380, 78}), blue));
    QVERIFY(!near(at(page, {380, 117}), blue));
    // The title, white on the band from x 25.
    QVERIFY(!near(at(page, {20, 98}), Qt::white));
    bool titleDrawn = false;
    for (qreal x = 25; x < 120 && !titleDrawn; x += 0.5)
        titleDrawn = near(at(page, {x, 100}), Qt::white);
    QVERIFY(titleDrawn);
    // The logo: 240 x 64 centred from y 20; the band is drawn over its lower part.
    const bool logoDrawn = inked(page, QRectF(75, 20, 240, 60));
    QCOMPARE(logoDrawn, logoName == "logo");
    QVERIFY(!inked(page, QRectF(0, 0, 70, 78)));
    QVERIFY(!inked(page, QRectF(0, 0, 390, 19)));
}

void PDFCreatorTest::contactTextIsDrawnInEightStripsOnlyWhenThereIsOne() {
    const QRectF belowTheBand(0, 120, 390, 1266 - 120);
    PDFCreator empty{texts, QPicture(), QString(), QPicture()};
    QVERIFY(!inked(rendered(empty.makePDFData()), belowTheBand));

    PDFCreator contact(texts, QPicture(), "Velmora sales: +49 40 1234 5678", QPicture());
    const QImage page = rendered(contact.makePDFData());
    const qreal strip = 390.0 / 8;
    for (int i = 0; i < 8; ++i) {
        // Each copy reads upwards from 5 points above the bottom edge, in its own strip.
        QVERIFY2(inked(page, QRectF(i * strip, 1266 - 60, strip, 55)),
                 qPrintable(QString::number(i)));
        QVERIFY(!inked(page, QRectF(i * strip, 1266 - 3, strip, 2.5)));
        QVERIFY(!inked(page, QRectF(i * strip, 1266 - 60, 12, 55)));
    }
}

void PDFCreatorTest::documentInformationNamesVelmoraAndTheLocalisedTitle() {
    PDFCreator creator(texts, picture({100, 50}, Qt::red), QString(), QPicture(), QSizeF(320, 568));
    QCOMPARE(creator.title, QString("Charts"));
    creator.title = "Report";  // the caller's title is ignored on creation, not after
    const QString info = pdfinfo(creator.makePDFData());
    QVERIFY2(info.contains(QRegularExpression("Title: +Report\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Creator: +Velmora\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Author: +Velmora\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Pages: +1\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Page size: +320 x 852 pts")), qPrintable(info));
}

void PDFCreatorTest::detailsAreRecordedAtTheirLaidOutSize() {
    const ContentTableViewCell::Values current = {"€566", "€312", "€38", "€44", "€170"};
    const ContentTableViewCell::Values future = {"€365", "€125", "€31", "€38", "€170"};
    const QPicture details = ContentView::picture(390, texts, current, future);
    QCOMPARE(details.boundingRect(), QRect(0, 0, 390, 900));

    // Laid out as the picture takes it.
    ContentView view(390);
    view.configure(texts, current, future);
    PDFCreator::snapshotLaidOut(view, view.size());
    QVERIFY(view.cells[0]->detailHeaderView->isVisibleTo(&view));
    QVERIFY(!view.cells[1]->detailHeaderView->isVisibleTo(&view));
    QCOMPARE(view.cells[0]->valueLabels[0]->text(), QString("€566"));
    QCOMPARE(view.cells[1]->valueLabels[4]->text(), QString("€170"));
    // A row is 260 points high unless its wrapped captions need more: under the table's
    // header, "Average Total Cost per Procedure" on two lines does.
    QCOMPARE(view.cells[1]->height(), 260);
    QVERIFY(view.cells[0]->height() > 260);
    for (const ContentTableViewCell* cell : view.cells) {
        for (const QLabel* caption : cell->captionLabels)
            QVERIFY(caption->height() >= caption->heightForWidth(caption->width()));
    }

    QLabel empty;
    empty.resize(0, 0);
    QVERIFY(PDFCreator::snapshot(empty).isNull());
}

VELMORA_UI_TEST_MAIN(PDFCreatorTest)

void PDFCreatorTest::takingAPictureLeavesTheAppsQueuedWorkQueued() {
    // Work the app queued before a report is composed (a reply handed to the main thread,
    // say) runs from the event loop after it, never in the middle of composing.
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    ContentView view(390);
    view.configure(texts, {"€566", "€312", "€38", "€44", "€170"},
                   {"€365", "€125", "€31", "€38", "€170"});
    const QImage picture = PDFCreator::snapshotLaidOut(view, view.size());
    QVERIFY(!picture.isNull());
    QVERIFY(!ran);
    QCoreApplication::sendPostedEvents(qApp);
    QVERIFY(ran);
}

#include "PDFCreatorTest.moc"
