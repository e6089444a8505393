#pragma once

#include <QObject>
#include <chrono>
#include <functional>

class QApplication;

// Runs a function once, on the main thread, after the first frame of the application's
// first window to be exposed has been painted; or after `fallback` when no window is
// exposed by then (a window started minimised), so that what waits on it never waits for
// good. Main thread.
class AfterFirstFrame final : public QObject {
public:
    // Long enough for any first frame on a loaded machine, short enough that a window
    // never exposed delays what waits by no more than a moment.
    static constexpr std::chrono::milliseconds defaultFallback{1000};

    static void run(QApplication& application, std::function<void()> work,
                    std::chrono::milliseconds fallback = defaultFallback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstFrame(QObject* parent, std::function<void()> work);
    void finish();

    std::function<void()> work;
};
