#include <QApplication>
#include <QTest>
#include <QWidget>

#include "UiTestSupport.h"
#include "platform/ui/AfterFirstFrame.h"

namespace {

// A window that counts its paints.
class CountingWindow final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

class AfterFirstFrameTest final : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstWindowIsPainted();
    void runsAnywayWhenNoWindowIsShown();
};

void AfterFirstFrameTest::runsOnceAfterTheFirstWindowIsPainted() {
    CountingWindow window;
    int runs = 0;
    int paintsBefore = -1;
    // No fallback within the test's time: only the frame runs it.
    AfterFirstFrame::run(
        *qApp,
        [&] {
            ++runs;
            paintsBefore = window.paints;
        },
        std::chrono::hours(1));
    window.resize(200, 100);
    window.show();
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintsBefore > 0);
    // Later frames, of this window or another, do not run it again.
    CountingWindow other;
    other.show();
    QTRY_VERIFY(other.paints > 0);
    window.update();
    QTRY_VERIFY(window.paints > paintsBefore);
    QCOMPARE(runs, 1);
}

void AfterFirstFrameTest::runsAnywayWhenNoWindowIsShown() {
    int runs = 0;
    AfterFirstFrame::run(
        *qApp, [&] { ++runs; }, std::chrono::milliseconds(100));
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 60000);
}

VELMORA_UI_TEST_MAIN(AfterFirstFrameTest)
#include "AfterFirstFrameTest.moc"
