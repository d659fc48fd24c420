/*
 * Maps Qt's platform plugin name to a windowing kind: xcb means X11, any wayland variant means
 * Wayland, and anything else is Plain.
 */
#include "system/windowing.h"

#include <QGuiApplication>

namespace lumora::system {

Windowing currentWindowing() {
    const QString name = QGuiApplication::platformName();
    if (name == "xcb") {
        return Windowing::X11;
    }
    if (name.startsWith("wayland")) {
        return Windowing::Wayland;
    }
    return Windowing::Plain;
}

}  // namespace lumora::system
