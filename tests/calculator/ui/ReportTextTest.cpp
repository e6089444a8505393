#include <QTest>
#include <filesystem>
#include <string>

#include "CalculatorScreens.h"
#include "PdfPages.h"
#include "TestSupport.h"

// A saved report read as a committee member's PDF viewer reads it: its first page's text layer
// holds every figure the screen shows, written as the screen writes them in each language, the
// assumptions page's signs read back, and every font travels inside the file.

using namespace CalculatorScreens;
namespace fs = std::filesystem;

namespace {

// What the screen shows of the two scenarios: the details' ten values and, of each chart, its
// captions, the value axis's amounts and the bars' values as the chart writes them. A caption
// may wrap on the page, so texts are compared with their spaces and line ends made one space.
QStringList shownFigures(const CalculatorViewController& screen) {
    QStringList shown =
        detailTexts(screen, CalculationTab::current) + detailTexts(screen, CalculationTab::future);
    for (const QChartView* chart : {charts(screen).chartView, charts(screen).annualChartView}) {
        shown += ChartMainView::xAxisLabels(chart);
        shown += ChartMainView::yAxisLabels(chart);
        for (const qreal bar : ChartMainView::barValues(chart))
            shown += QString::number(bar, 'g', 15);
    }
    return shown;
}

}  // namespace

class ReportTextTest final : public QObject {
    Q_OBJECT

private slots:
    void reportTextReadsBackAsShown_data();
    void reportTextReadsBackAsShown();
};

void ReportTextTest::reportTextReadsBackAsShown_data() {
    languageRows();
}

void ReportTextTest::reportTextReadsBackAsShown() {
    QFETCH(QString, language);
    CalculatedExamples examples(language);
    CalculatorViewController* screen = examples.screen();
    QVERIFY(screen);

    const fs::path pdf = TestSupport::home() / ("report-" + language.toStdString() + ".pdf");
    TestSupport::writeFile(pdf, screen->makeReport(true).toStdString());
    const QString firstPage = QString::fromStdString(PdfPages::text(pdf, 1)).simplified();
    const QStringList figures = shownFigures(*screen);
    QVERIFY(figures.size() > 10 + 4 + 4);
    for (const QString& figure : figures) {
        QVERIFY2(firstPage.contains(figure.simplified()),
                 qPrintable(figure + " not in:\n" + firstPage));
    }

    QString assumptions;
    for (int page = 2; page <= PdfPages::count(pdf); ++page)
        assumptions += QString::fromStdString(PdfPages::text(pdf, page));
    for (const QString& sign : {QString("×"), QString("÷"), QString("(")})
        QVERIFY2(assumptions.contains(sign), qPrintable(sign + " not in:\n" + assumptions));

    const auto fonts = PdfPages::fonts(pdf);
    QVERIFY(!fonts.empty());
    for (const auto& [name, embedded] : fonts)
        QVERIFY2(embedded, name.c_str());
}

VELMORA_UI_TEST_MAIN(ReportTextTest)
#include "ReportTextTest.moc"
