#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>
#include <fstream>
#include <string>

#include "CraftedPdf.h"
#include "UiTestSupport.h"
#include "reports/ui/ContentView.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/pdfview/PDFPageView.h"

// Reports crafted to make the preview's renderer decode gigabytes, dropped into a preview as a
// person would select them in the Reports tab: each is refused with the message that it asks
// more than a report may. A composed report and documents that ask as much as the bounds let
// them are shown. No file, refused or shown, takes the process more than 300 MB above what it
// held before (its peak resident set, VmHWM, as the kernel counts it).

namespace {

// A sanitizer's shadow memory and quarantine count into the resident set: there the memory
// is the sanitizer's business, and only the refusals are checked.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

constexpr long long aimKilobytes = 300 * 1024;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long value = -1;
    while (status >> key) {
        if (key == field + ":" && status >> value) return value;
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// Starts a new peak: the kernel's high-water mark is set to what is resident now.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// A report as the save button composes it: the details picture and a chart picture on a
// phone's page.
QByteArray composedReport() {
    const ContentTableViewCell::Values current = {"€566", "€312", "€38", "€44", "€170"};
    const ContentTableViewCell::Values future = {"€365", "€125", "€31", "€38", "€170"};
    const TextLookup texts = UiTestSupport::standardTexts();
    QImage chart(716, 1120, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.fillRect(120, 160, 200, 400, QColor(38, 166, 154));
    painter.fillRect(400, 300, 200, 260, QColor(92, 107, 192));
    painter.end();
    return PDFCreator(texts, chart, QString(), ContentView::picture(390, texts, current, future))
        .makePDFData();
}

}  // namespace

class PreviewBoundsTest final : public QObject {
    Q_OBJECT

private slots:
    void everyFileIsAnsweredWithinTheMemoryAim_data();
    void everyFileIsAnsweredWithinTheMemoryAim();
};

void PreviewBoundsTest::everyFileIsAnsweredWithinTheMemoryAim_data() {
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QString>("says");  // the message's key; empty: the pages are shown
    QTest::newRow("AComposedReportIsShown") << composedReport() << QString();
    for (const CraftedPdf::Bomb& shown : CraftedPdf::atTheBounds()) {
        const std::string pdf = shown.make();
        QTest::newRow(shown.rule) << QByteArray(pdf.data(), qsizetype(pdf.size())) << QString();
    }
    for (const CraftedPdf::Bomb& bomb : CraftedPdf::renderBombs()) {
        const std::string pdf = bomb.make();
        QTest::newRow(bomb.rule) << QByteArray(pdf.data(), qsizetype(pdf.size()))
                                 << QString(bomb.unreadable ? "PDF.Preview.Unavailable"
                                                            : "PDF.Preview.TooDemanding");
    }
}

void PreviewBoundsTest::everyFileIsAnsweredWithinTheMemoryAim() {
    QFETCH(QByteArray, pdf);
    QFETCH(QString, says);
    QVERIFY(resetPeak());
    const long long before = statusKilobytes("VmRSS");
    QVERIFY(before > 0);
    FilePreview preview(pdf);
    QVERIFY(preview.shown);
    QVERIFY(preview.screen.pagesShown.has_value());
    if (says.isEmpty()) {
        QVERIFY(*preview.screen.pagesShown);
        QVERIFY(preview.screen.pageView && preview.screen.pageView->isVisible());
        // Each page drawn as the view draws it, at its width (the view's renderer works on a
        // thread of its own, and whenever it likes).
        const auto* pages = qobject_cast<const PDFPageView*>(preview.screen.pageView);
        QVERIFY(pages);
        const int width = pages->pdfView->viewport()->width();
        for (int page = 0; page < pages->document->pageCount(); ++page) {
            const QSizeF points = pages->document->pagePointSize(page);
            QVERIFY(!pages->document
                         ->render(page, QSize(width, int(width * points.height() / points.width())))
                         .isNull());
        }
    } else {
        QVERIFY(preview.saysUnavailable(says.toLatin1().constData()));
    }
    const long long peak = statusKilobytes("VmHWM");
    qInfo("%s: VmHWM after the preview %lld kB above VmRSS before", QTest::currentDataTag(),
          peak - before);
    if (!sanitized) QVERIFY2(peak - before <= aimKilobytes, qPrintable(QString::number(peak)));
}

VELMORA_UI_TEST_MAIN(PreviewBoundsTest)
#include "PreviewBoundsTest.moc"
