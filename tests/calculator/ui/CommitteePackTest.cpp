#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "CalculatorScreens.h"
#include "PdfPages.h"
#include "TestSupport.h"
#include "platform/NumberWriter.h"
#include "reports/ReportInputsFile.h"

// The committee pack as a committee reads it: saved from the share menu, every figure of the
// comparison reads back from its pages as the app writes it in each language, every page is
// A4, numbered, with its fonts inside, and the pack opens again in the calculator with the same
// figures.

using namespace CalculatorScreens;
namespace fs = std::filesystem;

namespace {

// The pack saved through the share menu to `file`; false when it was not written.
bool savePack(CalculatorViewController& screen, const QString& file) {
    QMenu* menu = screen.shareButton->menu();
    auto* action = menu ? menu->findChild<QAction*>("committeePackAction") : nullptr;
    if (!action) return false;
    emit menu->aboutToShow();
    screen.chooseExportFile = [&](const QString&, const QString& filter) {
        return filter.contains("*.pdf") ? file : QString();
    };
    QSignalSpy exported(&screen, &CalculatorViewController::comparisonExported);
    action->trigger();
    return exported.count() == 1 && exported.at(0).at(0).toString() == file;
}

QString allText(const fs::path& pdf) {
    QString text;
    for (int page = 1; page <= PdfPages::count(pdf); ++page)
        text += QString::fromStdString(PdfPages::text(pdf, page)) + "\n";
    return text.simplified();
}

}  // namespace

class CommitteePackTest final : public QObject {
    Q_OBJECT

private slots:
    void packReadsBackInEachLanguage_data();
    void packReadsBackInEachLanguage();
    void packReopensWithTheSameFigures();
};

void CommitteePackTest::packReadsBackInEachLanguage_data() {
    languageRows();
}

void CommitteePackTest::packReadsBackInEachLanguage() {
    QFETCH(QString, language);
    CalculatedExamples examples(language);
    CalculatorViewController* screen = examples.screen();
    QVERIFY(screen);

    QTemporaryDir folder;
    const QString file = folder.filePath("pack.pdf");
    QVERIFY(savePack(*screen, file));
    QCOMPARE(screen->shareButton->menu()->findChild<QAction*>("committeePackAction")->text(),
             QString::fromStdString(screen->viewModel->texts().text("Calculator.Pack.Menu")));
    const fs::path pdf = file.toStdString();
    const QString text = allText(pdf);

    // Every line the screen gives the comparison, the mixes and the country.
    const auto& compared = screen->viewModel->comparisonExport();
    QStringList expected;
    for (const auto& line : screen->viewModel->figuresText().comparisonLines(compared))
        expected << QString::fromStdString(line);
    QVERIFY(expected.size() >= 5);
    const NumberWriter numbers(language.toStdString());
    for (const double share : {40, 30, 10, 60, 20})
        expected << QString::fromStdString(numbers.percent(share));
    expected << QString::fromStdString(compared.country);
    QVERIFY(!compared.country.empty());
    for (const QString& figure : expected)
        QVERIFY2(text.contains(figure.simplified()), qPrintable(figure + " not in:\n" + text));

    const int pages = PdfPages::count(pdf);
    QVERIFY(pages >= 2);
    for (int page = 1; page <= pages; ++page) {
        const auto [width, height] = PdfPages::size(pdf, page);
        QVERIFY2(qAbs(width - 595.28) < 1 && qAbs(height - 841.89) < 1,
                 qPrintable(QString("page %1: %2 x %3").arg(page).arg(width).arg(height)));
        QVERIFY2(PdfPages::showsPageNumber(PdfPages::text(pdf, page), page, pages),
                 qPrintable(QString("page %1 of %2 unnumbered").arg(page).arg(pages)));
    }
    const auto fonts = PdfPages::fonts(pdf);
    QVERIFY(!fonts.empty());
    for (const auto& [name, embedded] : fonts)
        QVERIFY2(embedded, name.c_str());
}

// A pack not written says why. The pack carries the report's inputs: read back and opened in the
// calculator after other figures were calculated, both tabs show the pack's figures again.
void CommitteePackTest::packReopensWithTheSameFigures() {
    CalculatedExamples examples("en");
    CalculatorViewController* screen = examples.screen();
    QVERIFY(screen);
    const auto lines = [&] {
        return screen->viewModel->figuresText().comparisonLines(
            screen->viewModel->comparisonExport());
    };
    const auto packLines = lines();
    const QStringList packDetails = detailTexts(*screen, CalculationTab::current) +
                                    detailTexts(*screen, CalculationTab::future);

    // A folder that is not there: nothing is written, and the toast says so with the reason.
    QTemporaryDir folder;
    const QString missing = folder.filePath("gone/pack.pdf");
    QVERIFY(!savePack(*screen, missing));
    QVERIFY(!QFileInfo::exists(missing));
    // Each toast is a label of its own; the newest is the last made.
    const auto toast = [&] {
        return screen->findChildren<QLabel*>("toast", Qt::FindDirectChildrenOnly).last()->text();
    };
    const auto text = [&](const char* key) {
        return QString::fromStdString(screen->viewModel->texts().text(key));
    };
    QVERIFY2(toast().startsWith(text("Calculator.Pack.Failed") + " ") &&
                 toast().size() > text("Calculator.Pack.Failed").size() + 1,
             qPrintable(toast()));

    const QString file = folder.filePath("pack.pdf");
    QVERIFY(savePack(*screen, file));
    QCOMPARE(toast(), text("Calculator.Pack.Saved"));
    const auto inputs = ReportInputsFile::read(file.toStdString());
    QVERIFY(inputs);
    QCOMPARE(*inputs, screen->viewModel->reportInputs());

    // Other figures first, so that the reopened ones are seen to come back.
    QSignalSpy shown(screen, &CalculatorViewController::resultShown);
    type(*screen->futureDigitalQNTextField, "100");
    type(*screen->futureFiberTextField, "0");
    type(*screen->futureSingleUseTextField, "0");
    UiTestSupport::tap(*screen->futureCalculateButton);
    QVERIFY(waitForSignals(shown, 1));
    QVERIFY(lines() != packLines);

    shown.clear();
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    screen->viewModel->reopen(*inputs);
    QVERIFY(waitForSignals(shown, 2));
    QCOMPARE(lines(), packLines);
    QCOMPARE(detailTexts(*screen, CalculationTab::current) +
                 detailTexts(*screen, CalculationTab::future),
             packDetails);
}

VELMORA_UI_TEST_MAIN(CommitteePackTest)
#include "CommitteePackTest.moc"
