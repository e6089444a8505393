#include <QAbstractAnimation>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "ClippingCheck.h"
#include "UiTestSupport.h"
#include "platform/MainQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BaseViewController.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"

namespace {

// A screen that counts what it is told.
class CountingScreen final : public BaseViewController {
public:
    int loads = 0;
    int willAppear = 0;
    int didAppear = 0;

protected:
    void viewDidLoad() override { ++loads; }
    void viewWillAppear() override { ++willAppear; }
    void viewDidAppear() override { ++didAppear; }
};

QList<QLabel*> toastsOf(QWidget& screen) {
    QList<QLabel*> toasts;
    for (auto* label : screen.findChildren<QLabel*>("toast"))
        toasts.append(label);
    return toasts;
}

// The animation that moves and fades the toast shown `index`-th, whose clock a test
// sets itself.
QAbstractAnimation* animationOf(QWidget& screen, int index) {
    const auto toasts = toastsOf(screen);
    if (index >= toasts.size()) return nullptr;
    return toasts[index]->findChild<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly);
}

qreal opacityOf(QLabel& toast) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast.graphicsEffect());
    return effect ? effect->opacity() : -1;
}

}  // namespace

class ScreenPlatformTest final : public QObject {
    Q_OBJECT

private slots:
    void mainQueueRunsPostedWorkOnTheGuiThreadInOrder();
    void pushAndPopChangeTheStackAtOnceAndTellTheScreens();
    void embeddedScreenFillsItsContainerAndAppearsWithItsParent();
    void toastsRiseStayFadeAndRemoveThemselves();
    void longToastWrapsWithinEightyPercentOfTheWidth();
    void linkLabelReportsTapsInsideTheUnderlinedWordsOnly_data();
    void linkLabelReportsTapsInsideTheUnderlinedWordsOnly();
    void alertClosesThenRunsTheChosenAction();
    void alertDimsTheScreenBehindItAndStandsOutByItsFrame();
    void alertFitsTheWindowItIsShownOver_data();
    void alertFitsTheWindowItIsShownOver();
    void switchTogglesByClickAndSpaceAndShowsItsState();
};

void ScreenPlatformTest::mainQueueRunsPostedWorkOnTheGuiThreadInOrder() {
    const auto gui = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<bool> offGui = false;
    std::thread worker([&] {
        for (int step = 0; step < 3; ++step) {
            MainQueue::post([&, step] {
                if (std::this_thread::get_id() != gui) offGui = true;
                order.push_back(step);
            });
        }
    });
    worker.join();
    QTRY_COMPARE(order.size(), size_t(3));
    QCOMPARE(order, (std::vector<int>{0, 1, 2}));
    QVERIFY(!offGui);
    QVERIFY(MainQueue::isMainThread());
}

void ScreenPlatformTest::pushAndPopChangeTheStackAtOnceAndTellTheScreens() {
    NavigationController navigation;
    QVERIFY(UiTestSupport::showPhoneSized(navigation));
    QSignalSpy pushes(&navigation, &NavigationController::didPush);
    QSignalSpy pops(&navigation, &NavigationController::didPop);

    auto* first = new CountingScreen;
    navigation.pushViewController(first, false);
    auto* second = new CountingScreen;
    navigation.pushViewController(second, true);
    // The stack changes at once; the picture slides.
    QCOMPARE(navigation.topViewController(), second);
    QCOMPARE(pushes.size(), 2);
    QCOMPARE(pushes.at(1).at(1).toBool(), true);
    QCOMPARE(second->willAppear, 1);
    QCOMPARE(second->didAppear, 0);
    QVERIFY(navigation.isAnimating());
    navigation.finishAnimation();  // the slide's own clock, set to its end
    QCOMPARE(second->didAppear, 1);
    QVERIFY(!navigation.isAnimating());
    QVERIFY(first->isHidden());
    QCOMPARE(second->geometry(), first->parentWidget()->rect());

    QPointer<CountingScreen> popped = second;
    navigation.popViewController(false);
    QCOMPARE(navigation.topViewController(), first);
    QCOMPARE(pops.size(), 1);
    QCOMPARE(pops.at(0).at(1).toBool(), false);
    QCOMPARE(first->willAppear, 2);
    QCOMPARE(first->didAppear, 2);
    QCOMPARE(first->loads, 1);
    QTRY_VERIFY(!popped);  // deleted once off screen

    navigation.popViewController(true);  // the last screen stays
    QCOMPARE(navigation.viewControllers().size(), 1);
}

void ScreenPlatformTest::embeddedScreenFillsItsContainerAndAppearsWithItsParent() {
    NavigationController navigation;
    QVERIFY(UiTestSupport::showPhoneSized(navigation));
    auto* parent = new CountingScreen;
    auto* container = new QWidget(parent);
    container->setGeometry(10, 20, 200, 300);
    auto* child = new CountingScreen;
    parent->addChildViewController(child, container);
    QCOMPARE(child->loads, 1);
    QCOMPARE(child->willAppear, 0);  // the parent is not in view yet

    navigation.pushViewController(parent, false);
    QCOMPARE(child->willAppear, 1);
    QCOMPARE(child->didAppear, 1);
    QCOMPARE(child->parentViewController(), parent);
    container->resize(250, 100);
    QCOMPARE(child->geometry(), QRect(0, 0, 250, 100));

    child->removeFromParentViewController();
    QVERIFY(child->isHidden());
    QVERIFY(parent->childViewControllers().isEmpty());
    QVERIFY(!child->parentViewController());
}

void ScreenPlatformTest::toastsRiseStayFadeAndRemoveThemselves() {
    BaseViewController screen;
    QVERIFY(UiTestSupport::showPhoneSized(screen));
    const QFont font = FontCatalogue::boldSystemFont(14);

    // Each toast's animation runs on a clock of its own, which the test sets: the
    // second toast is shown 300 ms after the first.
    screen.showToast("You are offline, please check your connection.", font);
    QAbstractAnimation* first = animationOf(screen, 0);
    QVERIFY(first);
    first->pause();
    first->setCurrentTime(300);
    screen.showToast("The report has been saved.", font);
    QAbstractAnimation* second = animationOf(screen, 1);
    QVERIFY(second);
    second->pause();
    const auto at = [&](int ms) {
        first->setCurrentTime(ms);
        second->setCurrentTime(ms - 300);
    };

    const auto toasts = toastsOf(screen);
    QCOMPARE(toasts.size(), 2);
    std::vector<int> removed;
    for (int index = 0; index < 2; ++index) {
        QVERIFY(toasts[index]->wordWrap());
        QCOMPARE(toasts[index]->x(), (screen.width() - toasts[index]->width()) / 2);
        connect(toasts[index], &QObject::destroyed, this,
                [&removed, index] { removed.push_back(index); });
    }
    QCOMPARE(toasts[1]->y(), screen.height());  // starts just below the bottom edge
    at(800);
    QVERIFY(toasts[1]->y() < screen.height());
    QVERIFY(toasts[1]->y() > screen.height() - 100);  // still rising
    at(1300);
    // Risen in 1 s: its top 100 points above the bottom edge, where it stays.
    QCOMPARE(toasts[0]->y(), screen.height() - 100);
    QCOMPARE(toasts[1]->y(), screen.height() - 100);
    UiTestSupport::screenshot(screen, "Toast");
    at(4000);
    QCOMPARE(opacityOf(*toasts[0]), 1.0);  // fading starts 4 s after it was shown
    at(4200);
    QVERIFY(opacityOf(*toasts[0]) < 1.0);
    QCOMPARE(opacityOf(*toasts[1]), 1.0);

    // Each fades out in 1 s and removes itself, the first one first.
    first->resume();
    first->setCurrentTime(first->totalDuration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(removed, std::vector<int>{0});
    second->resume();
    second->setCurrentTime(second->totalDuration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(removed, (std::vector<int>{0, 1}));
    QVERIFY(toastsOf(screen).isEmpty());
}

void ScreenPlatformTest::longToastWrapsWithinEightyPercentOfTheWidth() {
    BaseViewController screen;
    QVERIFY(UiTestSupport::showPhoneSized(screen));
    const QString longText = QString("Please check your entries. ").repeated(8);
    screen.showToast(longText, FontCatalogue::boldSystemFont(14));
    screen.showToast("OK", FontCatalogue::boldSystemFont(14));
    const auto toasts = toastsOf(screen);
    QCOMPARE(toasts.size(), 2);
    // At most 80% of the width for the text, plus 20 points.
    QVERIFY(toasts[0]->width() <= int(screen.width() * 0.8) + 20);
    QVERIFY(toasts[0]->width() > int(screen.width() * 0.6));
    QVERIFY(toasts[0]->height() > 3 * toasts[1]->height());
    QVERIFY(toasts[1]->width() < 100);
}

void ScreenPlatformTest::linkLabelReportsTapsInsideTheUnderlinedWordsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("tappedCharacter");
    QTest::addColumn<bool>("reported");
    const QString prompt = "Don't have an account? Join now";
    QTest::newRow("first character of the link") << prompt << "Join now" << 23 << true;
    QTest::newRow("last character of the link") << prompt << "Join now" << 30 << true;
    QTest::newRow("character before the link") << prompt << "Join now" << 21 << false;
    QTest::newRow("start of the text") << prompt << "Join now" << 0 << false;
    QTest::newRow("link words that do not occur") << prompt << "Sign in" << 25 << false;
    QTest::newRow("only the first occurrence is the link") << "Join now or Join now"
                                                           << "Join now" << 14 << false;
}

void ScreenPlatformTest::linkLabelReportsTapsInsideTheUnderlinedWordsOnly() {
    QFETCH(QString, text);
    QFETCH(QString, link);
    QFETCH(int, tappedCharacter);
    QFETCH(bool, reported);
    LinkLabel label;
    label.resize(340, 40);
    label.setText(text, link);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy taps(&label, &LinkLabel::linkTapped);
    const QRect character = label.characterRect(tappedCharacter);
    QVERIFY(!character.isEmpty());
    QCOMPARE(label.characterIndexAt(character.center()), tappedCharacter);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, character.center());
    QCOMPARE(taps.size(), reported ? 1 : 0);
    // Beside the text, on the same line, there is no character.
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(1, character.center().y()));
    QCOMPARE(taps.size(), reported ? 1 : 0);
}

void ScreenPlatformTest::alertClosesThenRunsTheChosenAction() {
    BaseViewController screen;
    QVERIFY(UiTestSupport::showPhoneSized(screen));
    QStringList chosen;
    bool openWhenRun = true;
    QPointer<AlertController> alert = new AlertController("Save Report", "Report name");
    alert->addAction({"OK", AlertController::Style::defaultStyle, [&] {
                          chosen << "OK";
                          openWhenRun = alert && alert->isVisible();
                      }});
    alert->addAction({"Cancel", AlertController::Style::cancel, [&] { chosen << "Cancel"; }});
    alert->addTextField([](QLineEdit* field) { field->setPlaceholderText("Report name"); });
    screen.present(alert);
    QTRY_VERIFY(alert->isVisible());
    QCOMPARE(alert->textFields().size(), 1);
    QCOMPARE(alert->textFields()[0]->placeholderText(), QString("Report name"));
    UiTestSupport::screenshot(*alert, "Alert");

    UiTestSupport::tap(*alert->button("OK"));
    QCOMPARE(chosen, QStringList{"OK"});
    QVERIFY(!openWhenRun);
    QTRY_VERIFY(!alert);  // deleted once closed
}

void ScreenPlatformTest::alertDimsTheScreenBehindItAndStandsOutByItsFrame() {
    BaseViewController screen;
    QVERIFY(UiTestSupport::showPhoneSized(screen));
    const QPoint corner(5, 5);
    const QColor before = UiTestSupport::colorAt(screen, corner);
    QPointer<AlertController> alert = new AlertController("Save Report", "Report name");
    alert->addAction({"Cancel", AlertController::Style::cancel, {}});
    screen.present(alert);
    QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), UiTestSupport::patienceMs);

    // The whole screen behind is dimmed, also after the window changes its size.
    auto* backdrop = screen.findChild<QWidget*>("alertBackdrop");
    QVERIFY(backdrop && backdrop->isVisible());
    QCOMPARE(backdrop->geometry(), screen.rect());
    QVERIFY2(UiTestSupport::colorAt(screen, corner).lightness() < before.lightness() - 40,
             qPrintable(UiTestSupport::colorAt(screen, corner).name()));
    screen.resize(500, 900);
    QCOMPARE(backdrop->geometry(), screen.rect());
    // The card's edge is drawn apart from its inside.
    const int middle = alert->height() / 2;
    QVERIFY(UiTestSupport::colorAt(*alert, QPoint(0, middle)) !=
            UiTestSupport::colorAt(*alert, QPoint(4, middle)));
    UiTestSupport::screenshot(screen, "AlertBackdrop");

    // Closing the alert gives the screen its own look back.
    alert->reject();
    QTRY_VERIFY(!alert);
    QVERIFY(!screen.findChild<QWidget*>("alertBackdrop"));
    QCOMPARE(UiTestSupport::colorAt(screen, corner), before);
}

void ScreenPlatformTest::alertFitsTheWindowItIsShownOver_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("short titles stand side by side") << 390 << "Abbrechen"
                                                     << "Speichern" << true;
    QTest::newRow("titles too long for one row stand one under another")
        << 390 << "Abbrechen und verwerfen"
        << "Mit Preisen speichern" << false;
    QTest::newRow("a window narrower than the alert's own width") << 260 << "Cancel"
                                                                  << "Save" << true;
}

void ScreenPlatformTest::alertFitsTheWindowItIsShownOver() {
    QFETCH(int, windowWidth);
    QFETCH(QString, cancel);
    QFETCH(QString, save);
    QFETCH(bool, sideBySide);
    BaseViewController screen;
    screen.resize(windowWidth, 844);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* alert = new AlertController("Bericht speichern", QString());
    alert->addAction({save, AlertController::Style::defaultStyle, {}});
    alert->addAction({cancel, AlertController::Style::cancel, {}});
    alert->addTextField([](QLineEdit* field) { field->setPlaceholderText("Name des Berichts"); });
    QCheckBox* option = alert->addCheckBox("Seite mit den verwendeten Preisen anfügen");
    screen.present(alert);
    QTRY_VERIFY_WITH_TIMEOUT(alert->isVisible(), UiTestSupport::patienceMs);

    ClippingCheck check("de");
    check.inspect(*alert, "alert");
    QVERIFY2(check.offences().isEmpty(), qPrintable(check.report()));
    QVERIFY(alert->width() <= windowWidth - 2 * AlertController::windowMargin);
    QCOMPARE(alert->button(save)->y() == alert->button(cancel)->y(), sideBySide);

    // Tab: the field, the option's box, then the buttons as they stand.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), alert, UiTestSupport::patienceMs);
    QCOMPARE(QApplication::focusWidget(), alert->textFields().at(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), option);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), alert->button(cancel));

    // The option's wrapped text ticks its box, as the box's own text would.
    QLabel* text = nullptr;
    for (auto* label : alert->findChildren<QLabel*>())
        if (label->buddy() == option) text = label;
    QVERIFY(text);
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(option->isChecked());
    alert->reject();
}

void ScreenPlatformTest::switchTogglesByClickAndSpaceAndShowsItsState() {
    QWidget window;
    auto* serviceSwitch = new Switch(&window);
    serviceSwitch->move(20, 20);
    window.resize(100, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy toggled(serviceSwitch, &Switch::toggled);
    // The track's colour, left of the knob when on and right of it when off.
    const auto track = [serviceSwitch] {
        return UiTestSupport::colorAt(*serviceSwitch, QPoint(serviceSwitch->width() / 2, 4));
    };
    QVERIFY(!serviceSwitch->isChecked());
    QCOMPARE(track(), *ColorCatalogue::named("buttonInactiveColor"));

    UiTestSupport::tap(*serviceSwitch);
    QVERIFY(serviceSwitch->isChecked());
    QCOMPARE(track(), *ColorCatalogue::named("blueColor"));
    serviceSwitch->setFocus();
    QTest::keyClick(serviceSwitch, Qt::Key_Space);
    QVERIFY(!serviceSwitch->isChecked());
    QCOMPARE(toggled.count(), 2);
}

VELMORA_UI_TEST_MAIN(ScreenPlatformTest)
#include "ScreenPlatformTest.moc"
