#include "platform/ui/QtMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/Log.h"
#include "platform/MainQueue.h"

void QtMainQueue::bind() {
    MainQueue::bind([](MainQueue::Task task) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            Log::write("MainQueue: no application, task dropped");
            return;
        }
        QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
    });
}
