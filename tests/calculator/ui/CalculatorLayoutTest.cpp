#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "UiTestSupport.h"
#include "calculator/ui/CalculatorScreens.h"
#include "calculator/ui/CalculatorViewController.h"
#include "calculator/ui/charts/ChartMainView.h"

// The calculator on a desktop: a wide window puts both scenarios side by side with the
// charts beside them, a narrow one keeps the phone's column; the case fields step by key.

using CalculatorScreens::calculateBothExamples;
using CalculatorScreens::FlowOverStandin;
using CalculatorScreens::part;

namespace {

// Where a widget of the screen lies, in the screen's own coordinates.
QRect placeOf(const QWidget& widget, const QWidget& screen) {
    return QRect(widget.mapTo(&screen, QPoint(0, 0)), widget.size());
}

}  // namespace

class CalculatorLayoutTest final : public QObject {
    Q_OBJECT

private slots:
    void windowWidthChoosesTheLayout_data();
    void windowWidthChoosesTheLayout();
    void arrowKeysStepTheCasesAndKeepTheFocus();
};

void CalculatorLayoutTest::windowWidthChoosesTheLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("phone width keeps one scenario over the charts") << 390 << false;
    QTest::newRow("just under the wide width keeps the column")
        << CalculatorViewController::wideLayoutWidth - 1 << false;
    QTest::newRow("wide window shows both scenarios beside the charts") << 1280 << true;
}

void CalculatorLayoutTest::windowWidthChoosesTheLayout() {
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    FlowOverStandin over;
    QVERIFY(over.downloaded);
    over.flow.window.resize(width, 844);
    CalculatorViewController* screen = over.flow.calculator();
    QVERIFY(screen);
    QVERIFY(calculateBothExamples(*screen));  // leaves the future tab selected
    QCOMPARE(screen->isWideLayout(), sideBySide);
    UiTestSupport::screenshot(over.flow.window,
                              QString("CalculatorViewController-%1px").arg(screen->width()));

    const QRect current = placeOf(part(*screen, "currentView"), *screen);
    const QRect future = placeOf(part(*screen, "futureView"), *screen);
    const QRect charts = placeOf(*screen->chartMainView, *screen);
    QVERIFY(part(*screen, "futureView").isVisible());
    QVERIFY(screen->chartMainView->isVisible());
    QCOMPARE(screen->futureAvgCPPLabel->text(), QString("€365"));
    if (sideBySide) {
        QVERIFY(part(*screen, "currentView").isVisible());
        QCOMPARE(screen->currentAvgCPPLabel->text(), QString("€566"));
        QCOMPARE(current.top(), future.top());
        QVERIFY(current.right() < future.left());
        QVERIFY(future.right() < charts.left());
        QVERIFY(charts.top() < future.bottom());  // beside, not below
        // Each tab stands over its own scenario.
        QCOMPARE(placeOf(*screen->currentButton, *screen).left(), current.left());
        QCOMPARE(placeOf(*screen->futureButton, *screen).left(), future.left());
    } else {
        QVERIFY(!part(*screen, "currentView").isVisible());
        // Below the scenario, in the same column.
        QVERIFY(charts.top() > future.bottom());
        QVERIFY(charts.left() >= future.left() && charts.right() <= future.right());
    }

    // Narrowed again, the window is the phone's column whatever it was.
    over.flow.window.resize(390, 844);
    QTRY_VERIFY(!screen->isWideLayout());
    QVERIFY(!part(*screen, "currentView").isVisible());
    QVERIFY(part(*screen, "futureView").isVisible());
}

void CalculatorLayoutTest::arrowKeysStepTheCasesAndKeepTheFocus() {
    FlowOverStandin over;
    QVERIFY(over.downloaded);
    CalculatorViewController* screen = over.flow.calculator();
    QVERIFY(screen);
    CalculatorScreens::type(*screen->currentNoOfcasesTextField, "20");
    QTest::keyClick(screen->currentNoOfcasesTextField, Qt::Key_Up);
    QCOMPARE(screen->currentNoOfcasesTextField->text(), QString("21"));
    QCOMPARE(screen->futureNoOfcasesTextField->text(), QString("21"));
    QVERIFY(screen->currentNoOfcasesTextField->hasFocus());
    QTest::keyClick(screen->currentNoOfcasesTextField, Qt::Key_Down);
    QTest::keyClick(screen->currentNoOfcasesTextField, Qt::Key_Down);
    QCOMPARE(screen->currentNoOfcasesTextField->text(), QString("19"));
    CalculatorScreens::type(*screen->currentNoOfcasesTextField, "0");
    QTest::keyClick(screen->currentNoOfcasesTextField, Qt::Key_Down);
    QCOMPARE(screen->currentNoOfcasesTextField->text(), QString("0"));  // stops at 0
}

VELMORA_UI_TEST_MAIN(CalculatorLayoutTest)
#include "CalculatorLayoutTest.moc"
