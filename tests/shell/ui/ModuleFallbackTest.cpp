#include <QSignalSpy>
#include <QTest>

#include "SmallPdf.h"
#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/ChartAreaView.h"
#include "calculator/ui/ChartsModule.h"
#include "calculator/ui/SensitivityPanel.h"
#include "calculator/ui/TornadoAreaView.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "reports/ui/FilePreview.h"
#include "reports/ui/PDFViewModule.h"

// The app where its modules cannot be loaded: this program links none of them and does not
// export the app's symbols they need, so their loads from the build's module folder fail,
// logged, once.

class ModuleFallbackTest final : public QObject {
    Q_OBJECT

private slots:
    void aModuleThatCannotBeLoadedIsTriedOnce();
    void aReportIsStillSharedWithoutThePDFViewModule();
    void aMissingReportIsUnavailableWithoutThePDFViewModule();
    void theCalculatorCalculatesWithoutTheChartsModule();
};

void ModuleFallbackTest::aModuleThatCannotBeLoadedIsTriedOnce() {
    const Log::Capture log;
    QVERIFY(!ModuleLibrary::load<PDFViewModule>());
    QVERIFY(log.contains("ModuleLibrary: cannot load " +
                         ModuleLibrary::location(PDFViewModule::moduleFile).string()));
    const Log::Capture again;
    QVERIFY(!ModuleLibrary::load<PDFViewModule>());
    QVERIFY(!again.contains("ModuleLibrary"));
}

// The preview without its page view: a message in place of the pages, and the report's
// date and share as ever.
void ModuleFallbackTest::aReportIsStillSharedWithoutThePDFViewModule() {
    const Log::Capture log;
    const std::string pdf = smallPdf("Ward details");
    FilePreview preview(QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size())));
    QVERIFY(preview.shown);
    QVERIFY(log.contains("ModuleLibrary: cannot load " +
                         ModuleLibrary::location(PDFViewModule::moduleFile).string()));
    QVERIFY(
        log.contains("PDFPreviewViewController: no PDF view module; Review.pdf is offered "
                     "to share without its pages"));
    PDFPreviewViewController& screen = preview.screen;
    QVERIFY(!screen.pageView);
    QVERIFY(screen.unavailableLabel->isVisible());
    QCOMPARE(screen.unavailableLabel->text(),
             QtText::of(UiTestSupport::standardTexts(), "PDF.Preview.ViewerUnavailable"));
    QCOMPARE(screen.dateLabel->text(), screen.date);
    UiTestSupport::screenshot(screen, "PDFPreviewViewController-NoViewer");

    QSignalSpy menus(&screen, &PDFPreviewViewController::shareMenuShown);
    screen.shareButton->setEnabled(true);
    UiTestSupport::tap(*screen.shareButton);
    QCOMPARE(menus.count(), 1);
    QVERIFY(screen.shareMenu);
    screen.shareMenu->close();
}

// Nor does it offer to share a report whose file is gone.
void ModuleFallbackTest::aMissingReportIsUnavailableWithoutThePDFViewModule() {
    FilePreview preview{FilePreview::Missing{}};
    QVERIFY(preview.shown);
    QVERIFY(preview.saysUnavailable());
}

// The calculator without its charts: the figures as ever, an empty chart area and no tornado.
void ModuleFallbackTest::theCalculatorCalculatesWithoutTheChartsModule() {
    const Log::Capture log;
    CalculatorScreens::FlowOverStandin over;
    QVERIFY(over.downloaded);
    CalculatorViewController* screen = over.flow.calculator();
    QVERIFY(screen);
    QVERIFY(log.contains("ModuleLibrary: cannot load " +
                         ModuleLibrary::location(ChartsModule::moduleFile).string()));
    QVERIFY(CalculatorScreens::calculateBothExamples(*screen));
    for (const CalculationTab tab : {CalculationTab::current, CalculationTab::future})
        QVERIFY(screen->resultLabels(tab)[0]->text().startsWith("€"));
    QCOMPARE(screen->chartMainView->metaObject(), &ChartAreaView::staticMetaObject);
    QCOMPARE(screen->sensitivityView->tornadoView->metaObject(),
             &TornadoAreaView::staticMetaObject);
    QVERIFY(!screen->sensitivityView->tornadoView->isVisible());
}

VELMORA_UI_TEST_MAIN(ModuleFallbackTest)
#include "ModuleFallbackTest.moc"
