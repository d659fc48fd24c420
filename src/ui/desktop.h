#pragma once
// What the desktop the program runs on lets a window do, beyond what Qt offers: X11 window
// manager hints and the frames it announces.

#include <QByteArray>
#include <QEvent>

#include "system/windowing.h"

class QWidget;

namespace lumora::ui {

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

// The ICC profile a colour manager has put on the X11 root window (_ICC_PROFILE), read whole, as
// untrusted bytes; empty without one, past kMaxScreenProfileBytes, or off X11.
QByteArray screenColourProfile();

}  // namespace lumora::ui
