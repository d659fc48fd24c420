#pragma once
// For tests only: the toolkit widget behind a window, a frame or a control, to click it, grab it
// or read what it draws. The program itself goes through the windows' and controls' operations.

#include <QWidget>

namespace lumora::ui {

class Container;
class Control;
class Frame;

QWidget* widgetOf(Container& container);
QWidget* widgetOf(const Control& control);
QWidget* widgetOf(Frame& frame);  // the frame's own widget, which its controls are placed on

}  // namespace lumora::ui
