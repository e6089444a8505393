// The floor of the app's start-up: a bare Qt Widgets window of the app's size, shown
// the same way and reporting its first frame the same way (FirstFrameReport).
#include <QApplication>
#include <QWidget>

#include "platform/ui/FirstFrameReport.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstFrameReport::install(application);
    QWidget window;
    window.resize(390, 844);
    window.show();
    return QApplication::exec();
}
