#pragma once

#include <QObject>

class QApplication;
class QWidget;

// Tells a start-up benchmark when the application is up. With the environment variable
// VELMORA_FIRST_FRAME_REPORT set, standard output gets "first-frame rss_kb=<resident
// memory in KiB> peak_kb=<the most resident so far, KiB>" once the first frame of the first
// window to be exposed has been painted, and, in an application that builds its first screen
// after that frame, "first-screen rss_kb=<KiB> peak_kb=<KiB>" once that screen has been
// painted (`screenShown`). With the
// value "quit" the application then ends, after the last line it writes. Without the
// variable nothing is written. Main thread.
class FirstFrameReport final : public QObject {
public:
    enum class Until { firstFrame, firstScreen };

    // The line comes from a call queued when the frame's expose arrives, so that it
    // follows the frame's paint; install it after anything else that queues work on that
    // expose, or that work comes before the line.
    static void install(QApplication& application, Until until = Until::firstFrame);
    // Paints `window`, which now shows the first screen, and writes the second line.
    static void screenShown(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrameReport(QObject* parent, bool quit, Until until)
        : QObject(parent), quit(quit), until(until) {}
    void write(const char* line, Until reached);

    bool quit;
    Until until;
    bool reported = false;
};
