#include "platform/ui/AfterFirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

AfterFirstFrame::AfterFirstFrame(QObject* parent, std::function<void()> work)
    : QObject(parent), work(std::move(work)) {}

void AfterFirstFrame::run(QApplication& application, std::function<void()> work,
                          std::chrono::milliseconds fallback) {
    auto* watcher = new AfterFirstFrame(&application, std::move(work));
    application.installEventFilter(watcher);
    QTimer::singleShot(fallback, watcher, &AfterFirstFrame::finish);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    // The expose is followed by the frame's paint; the work comes after both.
    if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched))
        QTimer::singleShot(0, this, &AfterFirstFrame::finish);
    return false;
}

void AfterFirstFrame::finish() {
    if (!work) return;
    qApp->removeEventFilter(this);
    std::exchange(work, nullptr)();
    deleteLater();
}
