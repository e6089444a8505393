#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>
#include <string>

#include "CraftedPdf.h"
#include "PeakMemory.h"
#include "ReportPage.h"
#include "Sanitized.h"
#include "UiTestSupport.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/pdfview/PDFPageView.h"

// Reports crafted to make the preview's renderer decode gigabytes, dropped into a preview as a
// person would select them in the Reports tab: each is refused with the message that it asks
// more than a report may. A composed report and documents that ask as much as the bounds let
// them are shown. No file, refused or shown, takes the process more than 300 MB above what it
// held before (its peak resident set, VmHWM, as the kernel counts it).

namespace {

constexpr long long aimKilobytes = 300 * 1024;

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
    QTest::newRow("AComposedReportIsShown")
        << ReportPage::composed(UiTestSupport::standardTexts()) << QString();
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
    QVERIFY(PeakMemory::reset());
    const long long before = PeakMemory::residentKilobytes();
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
    const long long peak = PeakMemory::peakKilobytes();
    qInfo("%s: VmHWM after the preview %lld kB above VmRSS before", QTest::currentDataTag(),
          peak - before);
    if (!sanitized) QVERIFY2(peak - before <= aimKilobytes, qPrintable(QString::number(peak)));
}

VELMORA_UI_TEST_MAIN(PreviewBoundsTest)
#include "PreviewBoundsTest.moc"
