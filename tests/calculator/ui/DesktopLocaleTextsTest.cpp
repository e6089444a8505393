#include <QChartView>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <string>

#include "CalculatorScreens.h"
#include "PdfPages.h"
#include "ProcessLocale.h"
#include "TestSupport.h"
#include "XlsxCells.h"
#include "calculation/CsvStyle.h"
#include "calculator/ui/SensitivityPanel.h"
#include "calculator/ui/charts/TornadoChartView.h"
#include "platform/NumberWriter.h"

// A person starts the app under whatever locale the desktop has (LANG: C.UTF-8, de_DE.UTF-8,
// fr_FR.UTF-8, as QApplication sets the process locale from it): in each of the app's
// languages every text it writes (the screen, the report's assumptions page, the CSV, the
// workbook) is the same under each of them, and its figures are written as that language
// writes them.

using namespace CalculatorScreens;
namespace fs = std::filesystem;

namespace {

// What the app wrote for the worked examples, face by face.
struct Faces {
    QStringList screen;
    QString assumptions;
    QString csv;
    QString workbook;
};

QString sheetsOf(const fs::path& book) {
    QString text;
    for (int sheet = 0; sheet < 3; ++sheet) {
        const auto cells = XlsxCells::read(book, sheet);
        if (!cells) return "no sheet " + QString::number(sheet);
        text += QString::fromStdString(cells->sheetName) + "\n";
        for (const auto& [reference, cell] : cells->cells) {
            text +=
                QString::fromStdString(reference + " " + cell.type + " " + cell.value.value_or("") +
                                       " " + cell.formula.value_or("")) +
                "\n";
        }
    }
    return text;
}

// The worked examples calculated on a fresh calculator screen, and every face written.
bool writeFaces(const std::string& language, const std::string& desktop, Faces& faces) {
    Flow flow;
    CalculatorViewController* screen = flow.calculator();
    if (!screen || !calculateBothExamples(*screen)) return false;
    UiTestSupport::tap(*screen->sensitivityButton);
    for (const QLabel* label : screen->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) faces.screen << label->objectName() + ": " + label->text();
    }
    auto* tornado = qobject_cast<TornadoChartView*>(screen->sensitivityView->tornadoView);
    if (!tornado) return false;
    faces.screen << tornado->axisLabels() << tornado->barLabels()
                 << tornado->chartView->accessibleDescription();

    const fs::path folder = TestSupport::home() / (language + "-" + desktop);
    fs::create_directories(folder);
    TestSupport::writeFile(folder / "report.pdf", screen->makeReport(true).toStdString());
    faces.assumptions = QString::fromStdString(PdfPages::text(folder / "report.pdf", 2));

    const auto csv = screen->viewModel->exportedComparison(CalculatorViewModel::ExportFormat::csv);
    const auto book =
        screen->viewModel->exportedComparison(CalculatorViewModel::ExportFormat::workbook);
    if (!csv || !book) return false;
    faces.csv = QString::fromStdString(
        *csv + screen->viewModel->comparisonExport().csv(CsvStyle::forLanguage(language)));
    TestSupport::writeFile(folder / "comparison.xlsx", *book);
    faces.workbook = sheetsOf(folder / "comparison.xlsx");
    return true;
}

}  // namespace

class DesktopLocaleTextsTest final : public QObject {
    Q_OBJECT

private slots:
    void english() { sameTextsUnderEveryDesktopLocale("en"); }
    void german() { sameTextsUnderEveryDesktopLocale("de"); }
    void french() { sameTextsUnderEveryDesktopLocale("fr"); }
    void spanish() { sameTextsUnderEveryDesktopLocale("es"); }

private:
    void sameTextsUnderEveryDesktopLocale(const std::string& language);
};

void DesktopLocaleTextsTest::sameTextsUnderEveryDesktopLocale(const std::string& language) {
    AppDependencies::standardLocalization().setLanguage(language);
    StandinProcess standin;
    QVERIFY(downloadCatalogue(standin));
    std::optional<Faces> first;
    for (const char* desktop : desktopLocales) {
        const ProcessLocale locale(desktop);
        QVERIFY2(locale.installed(), desktop);
        Faces faces;
        QVERIFY2(writeFaces(language, desktop, faces), desktop);
        if (!first) {
            first = faces;
            continue;
        }
        QCOMPARE(faces.screen, first->screen);
        QCOMPARE(faces.assumptions, first->assumptions);
        QCOMPARE(faces.csv.split('\n'), first->csv.split('\n'));
        QCOMPARE(faces.workbook.split('\n'), first->workbook.split('\n'));
    }
    // The saving and its share as the language writes them: €144,720 and 35.5 % in English,
    // €144.720 and 35,5 % in German, on the screen and on the assumptions page.
    const NumberWriter writer(language);
    const QString saving = QString::fromStdString(writer.amount("€", 144720));
    const QString percent = QString::fromStdString(writer.percent(201.0 / 566 * 100));
    const QString savingLine = first->screen.filter("threeYearSavingLabel: ").value(0);
    QVERIFY2(savingLine.contains(saving) && savingLine.contains(percent), qPrintable(savingLine));
    QVERIFY2(wordsOf(first->assumptions).contains(wordsOf(saving)), qPrintable(first->assumptions));
    QVERIFY2(wordsOf(first->assumptions).contains(wordsOf(percent)),
             qPrintable(first->assumptions));
}

VELMORA_UI_TEST_MAIN(DesktopLocaleTextsTest)
#include "DesktopLocaleTextsTest.moc"
