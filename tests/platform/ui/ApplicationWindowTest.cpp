#include <QPointer>
#include <QTest>
#include <QWidget>

#include "UiTestSupport.h"
#include "platform/ui/ApplicationWindow.h"

class ApplicationWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void showsTheLaunchPictureUntilTheRootIsSet();
    void aRootFillsTheWindowAndReplacesTheOneBefore();
};

void ApplicationWindowTest::showsTheLaunchPictureUntilTheRootIsSet() {
    ApplicationWindow window;
    QVERIFY(UiTestSupport::showPhoneSized(window));
    // The logo's disc, inside its "V", lies left of the middle of the window.
    const QColor logoBlue("#0B5CAD");
    QCOMPARE(UiTestSupport::colorAt(window, QPoint(121, 421)), logoBlue);
    QCOMPARE(UiTestSupport::colorAt(window, QPoint(10, 10)), QColor(Qt::white));

    auto* root = new QWidget;
    root->setAutoFillBackground(true);
    QPalette black = root->palette();
    black.setColor(QPalette::Window, Qt::black);
    root->setPalette(black);
    window.setRootView(root);
    QTRY_COMPARE(UiTestSupport::colorAt(window, QPoint(121, 421)), QColor(Qt::black));
}

void ApplicationWindowTest::aRootFillsTheWindowAndReplacesTheOneBefore() {
    ApplicationWindow window;
    QVERIFY(UiTestSupport::showPhoneSized(window));
    QPointer<QWidget> first = new QWidget;
    window.setRootView(first);
    QTRY_COMPARE(first->geometry(), window.rect());
    QVERIFY(first->isVisible());

    auto* second = new QWidget;
    window.setRootView(second);
    QVERIFY(first.isNull());
    QCOMPARE(window.rootView(), second);
    QTRY_COMPARE(second->geometry(), window.rect());
}

VELMORA_UI_TEST_MAIN(ApplicationWindowTest)
#include "ApplicationWindowTest.moc"
