#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "UiTestSupport.h"
#include "calculator/ui/CalculationTabImage.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"

Q_DECLARE_METATYPE(CalculationTab)

class CalculationTabImageTest final : public QObject {
    Q_OBJECT

private slots:
    void namePicksTheLanguagesImageOrEnglish_data();
    void namePicksTheLanguagesImageOrEnglish();
    void everyLanguageHasAllFourTabsDrawn();
};

void CalculationTabImageTest::namePicksTheLanguagesImageOrEnglish_data() {
    QTest::addColumn<CalculationTab>("tab");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("image");
    QTest::newRow("a language with images") << CalculationTab::current << true << "de"
                                            << "current_de_selected";
    QTest::newRow("the future tab not selected") << CalculationTab::future << false << "fr"
                                                 << "future_fr_notSelected";
    QTest::newRow("a language without images shows English")
        << CalculationTab::future << true << "it"
        << "future_en_selected";
    QTest::newRow("no language shows English") << CalculationTab::current << false << ""
                                               << "current_en_notSelected";
    QTest::newRow("a code that is a path shows English")
        << CalculationTab::current << true << "../images/current_de"
        << "current_en_selected";
}

void CalculationTabImageTest::namePicksTheLanguagesImageOrEnglish() {
    QFETCH(CalculationTab, tab);
    QFETCH(bool, selected);
    QFETCH(QString, language);
    QFETCH(QString, image);
    QCOMPARE(
        QString::fromStdString(CalculationTabImage::name(tab, selected, language.toStdString())),
        image);
}

void CalculationTabImageTest::everyLanguageHasAllFourTabsDrawn() {
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    const QSize size(180, 44);
    const QColor selectedFill = *ColorCatalogue::named("blueColor");
    int row = 0;
    for (const char* language : {"en", "de", "fr", "es"}) {
        int column = 0;
        for (CalculationTab tab : {CalculationTab::current, CalculationTab::future}) {
            for (bool selected : {true, false}) {
                const std::string name = CalculationTabImage::name(tab, selected, language);
                QVERIFY2(name.find(std::string("_") + language + "_") != std::string::npos,
                         name.c_str());
                const QPixmap picture = CalculationTabImage::pixmap(tab, selected, language, size);
                // The tab's fill, left of the word, shows the state.
                const QColor fill =
                    picture.toImage().pixelColor(QPoint(8, 30) * picture.devicePixelRatio());
                QCOMPARE(fill == selectedFill, selected);
                auto* label = new QLabel(&sheet);
                label->setPixmap(picture);
                grid->addWidget(label, row, column++);
            }
        }
        ++row;
    }
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    UiTestSupport::screenshot(sheet, "CalculationTabImages");
}

VELMORA_UI_TEST_MAIN(CalculationTabImageTest)
#include "CalculationTabImageTest.moc"
