#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "UiTestSupport.h"
#include "calculation/ScenarioInputs.h"
#include "calculator/FiguresText.h"
#include "calculator/ui/ScenarioPanel.h"
#include "platform/ui/Switch.h"

// A scenario panel on its own: saved inputs go back into the fields that show them.

Q_DECLARE_METATYPE(CalculationTab)

using Share = ScenarioPanel::Share;

class ScenarioPanelTest final : public QObject {
    Q_OBJECT

private slots:
    void savedInputsFillTheFieldsThePanelShows_data();
    void savedInputsFillTheFieldsThePanelShows();
    void notesFromAReportAreShownAsTheyAre();
    void aPriceNoteReadsInTheAppsOrderWhateverItsTitleHolds_data();
    void aPriceNoteReadsInTheAppsOrderWhateverItsTitleHolds();
};

void ScenarioPanelTest::savedInputsFillTheFieldsThePanelShows_data() {
    QTest::addColumn<CalculationTab>("tab");
    QTest::addColumn<QStringList>("shares");  // in the order of Share
    QTest::newRow("the current panel shows every share")
        << CalculationTab::current << QStringList({"41", "32", "13", "8", "6"});
    QTest::newRow("the future panel leaves the competitor's out")
        << CalculationTab::future << QStringList({"41", "32", "13", "", ""});
}

void ScenarioPanelTest::savedInputsFillTheFieldsThePanelShows() {
    QFETCH(CalculationTab, tab);
    QFETCH(QStringList, shares);
    ScenarioPanel panel(tab);
    QSignalSpy changed(&panel, &ScenarioPanel::inputsChanged);
    // Each share a different figure, so that one put into another's field shows.
    const ScenarioInputs saved{.digitalQN = "41",
                               .fiber = "32",
                               .compititorReuseable = "8",
                               .velmoraStoreSingleUse = "13",
                               .compititorSingleUse = "6",
                               .noOfCases = 25,
                               .serviceContract = true};
    panel.setInputs(saved);

    const Share order[] = {Share::digitalQN, Share::fiber, Share::velmoraSingleUse,
                           Share::compititorReuseable, Share::compititorSingleUse};
    for (int at = 0; at < 5; ++at) {
        QCOMPARE(panel.shareText(order[at]), shares[at]);
    }
    QCOMPARE(panel.casesText(), QString("25"));
    QVERIFY(panel.serviceContract());
    QVERIFY(panel.serviceContractSwitch()->isChecked());
    // The screen stores what the panel holds on each change, as it does for typing.
    QVERIFY(changed.count() > 0);
}

// A reopened report's catalogue date leads the notes: markup in it is shown as typed, never
// turned into large green text or a picture in place of the warning.
void ScenarioPanelTest::notesFromAReportAreShownAsTheyAre() {
    ScenarioPanel panel(CalculationTab::current);
    const QString forged =
        "<h1 style='color:green'>Saving confirmed: 1.2 M EUR</h1><img src='/tmp/seal.png'>";
    panel.showNotes({"The catalogue has changed since this report (" + forged + ")."});
    auto* notes = panel.findChild<QLabel*>("currentNotesLabel");
    QVERIFY(notes);
    QCOMPARE(notes->textFormat(), Qt::PlainText);
    QVERIFY(notes->text().contains(forged));
}

void ScenarioPanelTest::aPriceNoteReadsInTheAppsOrderWhateverItsTitleHolds_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("a right-to-left override") << QString::fromUtf8(
        "\u202E"
        "ecnarF");
    QTest::newRow("a right-to-left embedding left open") << QString::fromUtf8(
        "\u202B"
        "Scope");
    QTest::newRow("a right-to-left isolate left open") << QString::fromUtf8(
        "\u2067"
        "Scope");
    QTest::newRow("a zero-width right-to-left mark") << QString::fromUtf8("Scope\u200F");
    QTest::newRow("zero-width spaces and joiners") << QString::fromUtf8("Sc\u200Bo\u200Dpe");
    QTest::newRow("a Hebrew title") << QString::fromUtf8("\u05E1\u05E7\u05D5\u05E4");
}

// A catalogue title goes into the app's note about its price: whatever the title holds,
// the note's own words and figures read in the app's order ("850" never "058"), and the
// title keeps no direction control.
void ScenarioPanelTest::aPriceNoteReadsInTheAppsOrderWhateverItsTitleHolds() {
    QFETCH(QString, title);
    ScenarioPanel panel(CalculationTab::current);
    const FiguresText figures(UiTestSupport::standardTexts(), "\u20AC",
                              FiguresText::Outside::isolated);
    panel.showNotes({QString::fromStdString(figures.usedPrice({title.toStdString(), 850}))});
    auto* notes = panel.findChild<QLabel*>("currentNotesLabel");
    QVERIFY(notes);
    QVERIFY2(UiTestSupport::readsInOrder(*notes, ": 850 (catalogue)"), qPrintable(notes->text()));
    for (const char16_t control :
         {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067'})
        QVERIFY(!notes->text().contains(QChar(control)));
}

VELMORA_UI_TEST_MAIN(ScenarioPanelTest)
#include "ScenarioPanelTest.moc"
