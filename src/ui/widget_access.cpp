/*
 * Returns the container's host widget or the control's widget_; a frame gives its own widget as a
 * control.
 */
#include "ui/widget_access.h"

#include <QWidget>

#include "ui/controls.h"

namespace lumora::ui {

QWidget* widgetOf(Container& container) {
    return container.host();
}

QWidget* widgetOf(const Control& control) {
    return control.widget_;
}

QWidget* widgetOf(Frame& frame) {
    return widgetOf(static_cast<const Control&>(frame));
}

}  // namespace lumora::ui
