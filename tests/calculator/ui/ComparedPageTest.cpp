#include <QTest>
#include <filesystem>
#include <string>

#include "CalculatorScreens.h"
#include "PdfPages.h"
#include "TestSupport.h"
#include "calculation/PriceLabel.h"
#include "platform/NumberWriter.h"

// A saved report's second page says what was compared, in the language in use: the country,
// the catalogue prices' own date, both mixes, the cases, both contract switches and every price
// under its label, never under the catalogue's English lookup titles. With the assumptions
// chosen it is their first page; without, a short page of its own.

using namespace CalculatorScreens;
namespace fs = std::filesystem;

class ComparedPageTest final : public QObject {
    Q_OBJECT

private slots:
    void secondPageSaysWhatWasCompared_data();
    void secondPageSaysWhatWasCompared();
};

void ComparedPageTest::secondPageSaysWhatWasCompared_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("priceDate");  // the stand-in catalogue's 2026-11-01
    QTest::addColumn<bool>("assumptionsPage");
    const struct {
        const char* language;
        const char* date;
    } languages[] = {
        {"en", "11/1/2026"}, {"de", "1.11.2026"}, {"fr", "01/11/2026"}, {"es", "1/11/2026"}};
    for (const auto& row : languages) {
        for (const bool assumptions : {false, true}) {
            QTest::newRow(
                (std::string(row.language) + (assumptions ? "-withAssumptions" : "-ownPage"))
                    .c_str())
                << QString(row.language) << QString(row.date) << assumptions;
        }
    }
}

void ComparedPageTest::secondPageSaysWhatWasCompared() {
    QFETCH(QString, language);
    QFETCH(QString, priceDate);
    QFETCH(bool, assumptionsPage);
    AppDependencies::standardLocalization().setLanguage(language.toStdString());
    FlowOverStandin over;
    QVERIFY(over.downloaded);
    CalculatorViewController* screen = over.flow.calculator();
    QVERIFY(screen && calculateBothExamples(*screen));

    const fs::path pdf = TestSupport::home() / ("compared-" + language.toStdString() + ".pdf");
    TestSupport::writeFile(pdf, screen->makeReport(assumptionsPage).toStdString());
    QVERIFY(PdfPages::count(pdf) >= 2);
    const QString page = QString::fromStdString(PdfPages::text(pdf, 2)).simplified();

    const TextLookup& text = AppDependencies::standard().texts;
    const NumberWriter numbers(language.toStdString());
    const auto said = [&](const char* key, const std::string& value) {
        return QString::fromStdString(text(key) + ": " + value).simplified();
    };
    QStringList expected = {"France", priceDate, said("Calculator.Cases.Per.Month", "20"),
                            said("Calcualtro.Service", text("PDF.Compared.On"))};
    // Both mixes: 40/30/10/10/10 today, 60/20/20 proposed.
    for (const auto& [scope, share] : {std::pair{"Edit.Input.Digital.QN", 40},
                                       {"Edit.Input.Fiber.Z4S", 30},
                                       {"Edit.Input.Competitor", 10},
                                       {"Edit.Input.Single.Use.Competitor", 10},
                                       {"Edit.Input.Digital.QN", 60},
                                       {"Edit.Input.Fiber.Z4S", 20},
                                       {"Edit.Input.SingleUse.Velmora", 20}})
        expected << said(scope, numbers.percent(share, 0));
    using Figure = ScenarioFigures::Figure;
    for (int figure = 0; figure <= int(Figure::transactionalFibre); ++figure)
        expected << QString::fromStdString(PriceLabel::of(Figure(figure), text)).simplified();
    for (const QString& words : expected)
        QVERIFY2(page.contains(words), qPrintable(words + " not in:\n" + page));
    QCOMPARE(page.count(said("Calcualtro.Service", text("PDF.Compared.On"))), 2);
    for (const char* title : {"Current Usage /", "Future Usage /", "Current Capital Cost"})
        QVERIFY2(!page.contains(title), qPrintable(QString(title) + " in:\n" + page));
}

VELMORA_UI_TEST_MAIN(ComparedPageTest)
#include "ComparedPageTest.moc"
