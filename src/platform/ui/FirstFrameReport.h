#pragma once

#include <QObject>

class QApplication;

// Tells a start-up benchmark when the first frame is up. With the environment variable
// VELMORA_FIRST_FRAME_REPORT set, the first expose of any window writes one line,
// "first-frame rss_kb=<resident memory in KiB>", to standard output; with the value
// "quit" the application then ends. Without the variable it does nothing. Main thread.
class FirstFrameReport final : public QObject {
public:
    static void install(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameReport(QObject* parent, bool quit) : QObject(parent), quit(quit) {}

    bool quit;
    bool reported = false;
};
