#include "system/windowing.h"

#include <QGuiApplication>

namespace ui {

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

}  // namespace ui
