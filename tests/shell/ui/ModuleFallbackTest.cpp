#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/ChartAreaView.h"
#include "calculator/ui/ChartsModule.h"
#include "platform/Log.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFCreator.h"
#include "reports/ui/PDFModule.h"
#include "shell/ui/WebCalculatorModule.h"

// The app where its modules cannot be loaded: this program links none of them and does not
// export the app's symbols they need, so each load from the build's module folder fails,
// logged. What a module brings degrades as the app promises, and nothing else is lost.

namespace {

QByteArray report() {
    QImage chart(200, 100, QImage::Format_RGB32);
    chart.fill(Qt::red);
    return PDFCreator(chart, QString(), QImage()).makePDFData();
}

QString pdfinfo(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(UiTestSupport::patienceMs);
    return QString::fromUtf8(info.readAllStandardOutput());
}

}  // namespace

class ModuleFallbackTest final : public QObject {
    Q_OBJECT

private slots:
    void noModuleLoadsHere();
    void calculatorCalculatesWithoutCharts();
    void reportIsWrittenWithoutItsAuthor();
    void previewSaysItCannotShowTheReport();
};

void ModuleFallbackTest::noModuleLoadsHere() {
    QVERIFY(!ChartsModule::load());
    QVERIFY(!PDFModule::load());
    QVERIFY(!WebCalculatorModule::load());
    // The product screen stays where the web calculator would open.
    QVERIFY(!WebCalculatorModule::makeScreen({}));
}

void ModuleFallbackTest::calculatorCalculatesWithoutCharts() {
    const Log::Capture log;
    CalculatorScreens::FlowOverStandin flow;
    QVERIFY(flow.downloaded);
    CalculatorViewController* screen = flow.flow.calculator();
    QVERIFY(screen);
    QVERIFY(log.contains("ChartsModule: the calculator screen shows no charts"));
    // The empty area, not the module's charts.
    QCOMPARE(screen->chartMainView->metaObject(), &ChartAreaView::staticMetaObject);

    QVERIFY(CalculatorScreens::calculateBothExamples(*screen));
    QCOMPARE(screen->currentAvgCPPLabel->text(), QString("€566"));
    QCOMPARE(screen->futureAvgCPPLabel->text(), QString("€365"));
}

void ModuleFallbackTest::reportIsWrittenWithoutItsAuthor() {
    const Log::Capture log;
    const QByteArray pdf = report();
    QVERIFY(log.contains("PDFModule: the report is saved without its author"));

    QTemporaryDir folder;
    const QString path = folder.filePath("report.pdf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(pdf), pdf.size());
    file.close();
    const QString info = pdfinfo(path);
    QVERIFY2(info.contains("Pages:") && info.contains("Creator:"), qPrintable(info));
    QVERIFY2(!info.contains("Author:"), qPrintable(info));
}

void ModuleFallbackTest::previewSaysItCannotShowTheReport() {
    const QByteArray pdf = report();
    const Log::Capture log;
    FilePreview preview(pdf);
    QVERIFY(preview.shown);
    QVERIFY(log.contains("PDFDocumentView: without the PDF module"));
    QVERIFY(preview.saysUnavailable());
}

VELMORA_UI_TEST_MAIN(ModuleFallbackTest)
#include "ModuleFallbackTest.moc"
