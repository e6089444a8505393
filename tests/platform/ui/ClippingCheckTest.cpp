#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "ClippingCheck.h"
#include "UiTestSupport.h"

// The clipping check itself, on small windows with one control each: what a person would
// see cut off is reported, with its language and text; what fits, or is only scrolled out
// of view, is not.

namespace {

constexpr const char* longText = "Durchschnittliche Gesamtkosten pro Eingriff";

// Puts one control into `window` (390 × 300, shown).
using Build = std::function<void(QWidget& window)>;

QLabel* label(QWidget& parent, const QString& text, QRect geometry, bool wraps = false) {
    auto* shown = new QLabel(text, &parent);
    shown->setWordWrap(wraps);
    shown->setGeometry(geometry);
    return shown;
}

// A wrapped label just wide enough for `firstLine`, so that the rest of `text` wraps.
void wrappedAfter(QWidget& window, const QString& text, const QString& firstLine) {
    QLabel* shown = label(window, text, QRect(10, 10, 1, 200), true);
    shown->resize(shown->fontMetrics().horizontalAdvance(firstLine) + 2, 200);
}

// A bar chart over the whole window with one bar named `category`.
void barChart(QWidget& window, const QString& category) {
    // Made with its chart: a view made without one makes a chart of its own, which setChart
    // would leave behind.
    auto* chart = new QChart;
    auto* view = new QChartView(chart, &window);
    view->setGeometry(0, 0, 390, 300);
    auto* bars = new QBarSet("Einsparung");
    *bars << 120;
    auto* series = new QHorizontalBarSeries(chart);
    series->append(bars);
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis(chart);
    names->append(category);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
}

}  // namespace

Q_DECLARE_METATYPE(Build)

class ClippingCheckTest final : public QObject {
    Q_OBJECT

private slots:
    void reportsWhatIsCutOffAndNothingElse_data();
    void reportsWhatIsCutOffAndNothingElse();
};

void ClippingCheckTest::reportsWhatIsCutOffAndNothingElse_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("offender");  // empty: nothing to report

    QTest::newRow("a single line wider than its label")
        << Build([](QWidget& window) { label(window, longText, QRect(10, 10, 120, 30)); })
        << QString(longText);
    QTest::newRow("a single line that fits") << Build([](QWidget& window) {
        label(window, "Reinigung und Aufbereitung", QRect(10, 10, 370, 30));
    }) << QString();
    QTest::newRow("a wrapped text lower than its lines")
        << Build([](QWidget& window) { label(window, longText, QRect(10, 10, 200, 24), true); })
        << QString(longText);
    QTest::newRow("a wrapped text with room for its lines")
        << Build([](QWidget& window) { label(window, longText, QRect(10, 10, 200, 120), true); })
        << QString();
    QTest::newRow("a wrapped text with a word wider than its label")
        << Build([](QWidget& window) { label(window, longText, QRect(10, 10, 120, 200), true); })
        << QString(longText);
    QTest::newRow("a figure parted from its percent sign by a line break")
        << Build([](QWidget& window) {
               wrappedAfter(window, "Einsparung (33,4 %)", "Einsparung (33,4");
           })
        << QString("Einsparung (33,4 %)");
    QTest::newRow("a figure kept with its percent sign by a no-break space")
        << Build([](QWidget& window) {
               wrappedAfter(window, "Einsparung (33,4\u00A0%)", "Einsparung (33,4");
           })
        << QString();
    QTest::newRow("an amount parted from the currency sign after it")
        << Build([](QWidget& window) { wrappedAfter(window, "Kosten 1234 €", "Kosten 1234"); })
        << QString("Kosten 1234 €");
    QTest::newRow("a chart label cut short")
        << Build([](QWidget& window) { barChart(window, QString(longText) + " " + longText); })
        << QString(longText) + " " + longText;
    QTest::newRow("a chart label with room")
        << Build([](QWidget& window) { barChart(window, "Investition"); }) << QString();
    QTest::newRow("a button narrower than its title") << Build([](QWidget& window) {
        (new QPushButton("Speichern und schließen", &window))->setGeometry(10, 10, 90, 40);
    }) << QString("Speichern und schließen");
    QTest::newRow("a check box whose text runs past it") << Build([](QWidget& window) {
        (new QCheckBox("Seite mit den verwendeten Preisen anfügen", &window))
            ->setGeometry(10, 10, 160, 30);
    }) << QString("Seite mit den verwendeten Preisen anfügen");
    QTest::newRow("a field whose placeholder runs past it") << Build([](QWidget& window) {
        auto* field = new QLineEdit(&window);
        field->setPlaceholderText(longText);
        field->setGeometry(10, 10, 120, 34);
    }) << QString(longText);
    QTest::newRow("a field whose text fits") << Build([](QWidget& window) {
        auto* field = new QLineEdit("Ward 3", &window);
        field->setGeometry(10, 10, 120, 34);
    }) << QString();
    QTest::newRow("a combo box with an entry wider than it") << Build([](QWidget& window) {
        auto* combo = new QComboBox(&window);
        combo->addItems({"Kurz", longText});
        combo->setGeometry(10, 10, 140, 34);
    }) << QString(longText);
    QTest::newRow("a label partly outside the window")
        << Build([](QWidget& window) { label(window, "Speichern", QRect(350, 10, 100, 30)); })
        << QString("Speichern");
    QTest::newRow("content below a scroll area's view, reached by scrolling")
        << Build([](QWidget& window) {
               auto* area = new QScrollArea(&window);
               area->setGeometry(0, 0, 390, 300);
               auto* content = new QWidget;
               content->resize(370, 900);
               label(*content, "Ganz unten", QRect(10, 850, 200, 30));
               area->setWidget(content);
           })
        << QString();
    QTest::newRow("content wider than a scroll area that scrolls only down")
        << Build([](QWidget& window) {
               auto* area = new QScrollArea(&window);
               area->setGeometry(0, 0, 390, 300);
               area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
               auto* content = new QWidget;
               content->resize(600, 900);
               label(*content, "Rechts draußen", QRect(450, 10, 120, 30));
               area->setWidget(content);
           })
        << QString("Rechts draußen");
}

void ClippingCheckTest::reportsWhatIsCutOffAndNothingElse() {
    QFETCH(Build, build);
    QFETCH(QString, offender);
    QWidget window;
    build(window);
    window.resize(390, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, UiTestSupport::patienceMs));

    ClippingCheck check("de");
    check.inspect(window, "test window");
    if (offender.isEmpty()) {
        QVERIFY2(check.offences().isEmpty(), qPrintable(check.report()));
    } else {
        QVERIFY2(check.offences().size() >= 1, "nothing reported");
        QVERIFY2(check.report().contains("[de] test window: ") &&
                     check.report().contains("\"" + offender + "\""),
                 qPrintable(check.report()));
    }
}

VELMORA_UI_TEST_MAIN(ClippingCheckTest)
#include "ClippingCheckTest.moc"
