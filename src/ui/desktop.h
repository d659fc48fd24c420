#pragma once
// What the desktop the program runs on lets a window do. A plain desktop (the offscreen platform
// of the tests, or any without a window manager to ask) takes geometry as given; X11 and Wayland
// have a full-screen state, and a window manager or compositor that may keep windows on screen.

#include <QEvent>

class QWidget;

namespace ui {

enum class Windowing { Plain, X11, Wayland };

// The windowing system of the running application.
Windowing currentWindowing();
// True when an X11 window manager announces itself on the root window (EWMH).
bool x11WindowManagerRunning();
// Asks the X11 window manager to leave the window out of the task bar and the pager; it must be
// called before the window is first shown. Elsewhere it does nothing.
void keepOutOfTaskBar(QWidget* window);

// Sent to a top-level widget when the X11 window manager announces a new frame for it
// (_NET_FRAME_EXTENTS); Qt itself reports nothing when the frame comes and the window stays put.
QEvent::Type frameChangedEvent();
// Starts reporting frame changes; once is enough, later calls do nothing.
void watchFrames();

}  // namespace ui
