#pragma once

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ObservedService.h"
#include "platform/ui/BaseViewController.h"
#include "platform/ui/NavigationController.h"

class MainCoordinator;
class QAbstractButton;
class QLabel;
class QWidget;

// What screen tests share. Every test process gets a home folder of its own (as
// TestMain.cpp gives GoogleTest programs), a QApplication in the application's look, and
// the main queue bound to the Qt event loop.
namespace UiTestSupport {

// How long a test waits for something that takes real time (a reply of the stand-in, a
// download): long enough that only a fault, never a busy machine, reaches it.
constexpr int patienceMs = 60000;

// A fresh home folder (and HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME) for the
// life of the process; made before the QApplication, removed at the end.
class Home final {
public:
    Home();
    ~Home();
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

private:
    std::string root;
};

// The application's look, the main queue on the Qt event loop and Qt's own texts in the
// app's language, as the application wires them; the returned guard undoes the last two.
std::shared_ptr<void> prepareApplication();
// Runs the store's queued work and what it posts to the main queue.
void finishQueuedWork();

// Phone-sized (390 x 844) and shown; says whether the window was exposed.
[[nodiscard]] bool showPhoneSized(QWidget& widget);
// <build>/screenshots/<fileName>, the folder made when missing.
QString screenshotPath(const QString& fileName);
// Saves a picture of the widget as <build>/screenshots/<name>.png for a reader to look
// at. The picture is no check of the code: a picture it cannot write is only warned of.
void screenshot(QWidget& widget, const QString& name);
// The colour drawn at a point of the widget.
QColor colorAt(QWidget& widget, QPoint point);
// A real click in the middle of the button.
void tap(QAbstractButton& button);
// Waits until a dialog of that type over `window` is shown; nothing when none comes.
template <class Dialog>
Dialog* waitForShown(QWidget& window) {
    Dialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = window.findChild<Dialog*>();
            return dialog && dialog->isVisible();
        },
        patienceMs);
    return shown ? dialog : nullptr;
}

// The reports folder of the test's home, where an export's save dialog first opens.
QString reportsFolder();
// Whether a save dialog's `offered` path is `name`, today's date and `extension` in `folder`
// ("…/Velmora comparison 2026-12-13.csv"); a date either side of a midnight passed while the
// test ran is taken too.
bool isDatedIn(const QString& offered, const QString& folder, const QString& name,
               const QString& extension);

// The texts a coordinator gives its screens: the process-wide string table's.
TextLookup standardTexts();

// Whether `part` of what `label` shows reads from left to right in its own order, as the
// label lays its text out (the order of the characters on the screen: a label's text and its
// accessible text give only the order they are stored in); false when the label does not
// show `part` on one line.
bool readsInOrder(const QLabel& label, const QString& part);

// A screen alone on a navigation stack, given its texts and `viewModel` as its coordinator
// would give them, with the events it sends collected.
template <class Screen, class Event>
struct Presented {
    NavigationController window;
    Screen* screen = new Screen;
    std::vector<Event> events;

    bool shown = false;

    explicit Presented(decltype(Screen::viewModel) viewModel) {
        screen->setTexts(standardTexts());
        screen->viewModel = std::move(viewModel);
        screen->didSendEventClosure = [this](Event event) { events.push_back(event); };
        window.pushViewController(screen, false);
        shown = showPhoneSized(window);
    }
};

// The application as main.cpp builds it behind its launch picture: a phone-sized window
// with the navigation stack, the main coordinator over the process-wide instances
// started, the window shown. Its service client is the real one, observed, so that a
// test can wait until no call is left.
class App final {
public:
    App();
    ~App();

    NavigationController window;
    const std::shared_ptr<ObservedService> service = std::make_shared<ObservedService>();
    std::shared_ptr<MainCoordinator> coordinator;
    bool shown = false;

    template <class Screen>
    Screen* top() const {
        return qobject_cast<Screen*>(window.topViewController());
    }
    // Waits until the top screen is of that type, then ends its slide at once (the
    // slide's own clock, not the wall clock, decides when it is over); nothing when
    // that screen does not come.
    template <class Screen>
    Screen* waitForTop() {
        if (!QTest::qWaitFor([this] { return top<Screen>() != nullptr; }, patienceMs))
            return nullptr;
        window.finishAnimation();
        return top<Screen>();
    }
};

}  // namespace UiTestSupport

// The shutdown order, as the application's: the store's queued work runs while the main
// queue is bound and the home folder is there.
#define VELMORA_UI_TEST_MAIN(TestObject)                           \
    int main(int argc, char** argv) {                              \
        UiTestSupport::Home home;                                  \
        QApplication application(argc, argv);                      \
        const auto prepared = UiTestSupport::prepareApplication(); \
        int status = 0;                                            \
        {                                                          \
            TestObject tests;                                      \
            status = QTest::qExec(&tests, argc, argv);             \
        }                                                          \
        UiTestSupport::finishQueuedWork();                         \
        return status;                                             \
    }
