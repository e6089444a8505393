#pragma once

#include <QApplication>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"

class BaseViewController;
class MainCoordinator;
class QAbstractButton;
class QWidget;

// What screen tests share. Every test process gets a home folder of its own (as
// TestMain.cpp gives GoogleTest programs), a QApplication in the application's look, and
// the main queue bound to the Qt event loop.
namespace UiTestSupport {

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

// The application's look and the main queue on the Qt event loop; the queue is unbound
// again by the returned guard.
std::shared_ptr<void> prepareApplication();

// Phone-sized (390 x 844) and shown.
void showPhoneSized(QWidget& widget);
// Saves a picture of the widget as <build>/screenshots/<name>.png.
void screenshot(QWidget& widget, const QString& name);
// The colour drawn at a point of the widget.
QColor colorAt(QWidget& widget, QPoint point);
// A real click in the middle of the button.
void tap(QAbstractButton& button);

// A screen alone on a navigation stack, given `viewModel` as its coordinator would give
// it, with the events it sends collected.
template <class Screen, class Event>
struct Presented {
    NavigationController window;
    Screen* screen = new Screen;
    std::vector<Event> events;

    explicit Presented(decltype(Screen::viewModel) viewModel) {
        screen->viewModel = std::move(viewModel);
        screen->didSendEventClosure = [this](Event event) { events.push_back(event); };
        window.pushViewController(screen, false);
        showPhoneSized(window);
    }
};

// The application as main.cpp builds it: a phone-sized window with the navigation stack,
// the main coordinator over the process-wide instances started, the window shown.
class App final {
public:
    App();
    ~App();

    NavigationController window;
    std::shared_ptr<MainCoordinator> coordinator;

    template <class Screen>
    Screen* top() const {
        return qobject_cast<Screen*>(window.topViewController());
    }
    // Waits until the top screen is of that type and no animation runs; nothing otherwise.
    template <class Screen>
    Screen* waitForTop(int timeoutMs = 15000) const {
        const bool arrived =
            QTest::qWaitFor([this] { return top<Screen>() && !window.isAnimating(); }, timeoutMs);
        return arrived ? top<Screen>() : nullptr;
    }
};

}  // namespace UiTestSupport

#define VELMORA_UI_TEST_MAIN(TestObject)                           \
    int main(int argc, char** argv) {                              \
        UiTestSupport::Home home;                                  \
        QApplication application(argc, argv);                      \
        const auto prepared = UiTestSupport::prepareApplication(); \
        TestObject tests;                                          \
        return QTest::qExec(&tests, argc, argv);                   \
    }
