#include "system/events.h"

#include <QCoreApplication>

namespace ui {

void runPendingEvents() {
    QCoreApplication::processEvents();
}

void postToWindowThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    }
}

}  // namespace ui
