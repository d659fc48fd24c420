/*
 * Keeps the pointer counter and hides the pointer through Qt's application override cursor only
 * while the counter is below zero.
 */
#include "system/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace lumora::system {

int PointerCounter::show(bool visible) {
    counter_ += visible ? 1 : -1;
    apply();
    return counter_;
}

void PointerCounter::apply() {
    const bool wantBlank = counter_ < 0;
    // Only a change of state touches Qt, so each override pushed is popped exactly once; going
    // from -1 to -2 does nothing.
    if (wantBlank == blank_) {
        return;
    }
    blank_ = wantBlank;
    if (blank_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace lumora::system
