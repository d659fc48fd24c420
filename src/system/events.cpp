#include "system/events.h"

#include <QCoreApplication>

namespace ui {

void runPendingEvents() {
    QCoreApplication::processEvents();
}

}  // namespace ui
