#include "platform/ui/FirstFrameReport.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

void FirstFrameReport::install(QApplication& application) {
    const char* setting = std::getenv("VELMORA_FIRST_FRAME_REPORT");
    if (!setting) return;
    application.installEventFilter(
        new FirstFrameReport(&application, std::string(setting) == "quit"));
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
    if (!reported && event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
        reported = true;
        std::printf("first-frame rss_kb=%ld\n", residentKilobytes());
        std::fflush(stdout);
        if (quit) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
}
