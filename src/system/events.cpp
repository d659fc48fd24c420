/*
 * A queued call on the application object runs work on the application's thread; processEvents
 * runs one pass of waiting events.
 */
#include "system/events.h"

#include <QCoreApplication>

namespace lumora::system {

void runPendingEvents() {
    QCoreApplication::processEvents();
}

void postToWindowThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    }
}

}  // namespace lumora::system
