#include "platform/ui/FirstFrameReport.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

QPointer<FirstFrameReport> installed;

// The process's memory figure `field` ("VmRSS:", "VmHWM:") in KiB; 0 where there is none.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return 0;
}

}  // namespace

void FirstFrameReport::install(QApplication& application, Until until) {
    const char* setting = std::getenv("VELMORA_FIRST_FRAME_REPORT");
    if (!setting) return;
    installed = new FirstFrameReport(&application, std::string(setting) == "quit", until);
    application.installEventFilter(installed);
}

void FirstFrameReport::screenShown(QWidget& window) {
    if (!installed) return;
    window.repaint();
    installed->write("first-screen", Until::firstScreen);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
    if (!reported && event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
        reported = true;
        // The window paints its frame when the expose reaches it, after this filter.
        QTimer::singleShot(0, this, [this] { write("first-frame", Until::firstFrame); });
    }
    return false;
}

void FirstFrameReport::write(const char* line, Until reached) {
    std::printf("%s rss_kb=%ld peak_kb=%ld\n", line, statusKilobytes("VmRSS:"),
                statusKilobytes("VmHWM:"));
    std::fflush(stdout);
    if (quit && reached == until) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
