#pragma once
// Where a window's twips geometry puts the real window: pure arithmetic, so that frames, screen
// origins and the desktop's full-screen and hiding rules are tested without a desktop.

#include "system/screen.h"
#include "ui/desktop.h"

namespace lumora::ui {

// The window manager's frame around the client area, in logical pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const FrameMargins&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A window's geometry as the program sets it, in twips relative to the primary screen.
struct Placement {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool outerSize = true;  // width and height include the frame
    bool centred = false;   // centred on the screen, frame included
};

// The client area in logical pixels, on the whole desktop: the frame is taken off an outer size,
// and a centred window is centred with its frame.
PixelRect clientRect(const Placement& placement, const system::Screen& screen, FrameMargins frame);

// How a borderless window's geometry is shown: covering the whole screen it takes the desktop's
// full-screen state; wholly off the screen it is hidden; otherwise it is an ordinary window.
enum class Presentation { Windowed, FullScreen, OffScreen };
Presentation presentationFor(const Placement& placement, const system::Screen& screen);

// How a window is taken off screen: moved there where nothing keeps it on screen (no window
// manager), else minimised, since window managers and compositors clamp windows to the screen.
enum class HideMeans { MoveOffScreen, Minimise };
HideMeans hideMeansFor(system::Windowing windowing, bool windowManagerRunning);

// Tells when the desktop brings back a window the program hid by minimising it: the task bar, the
// window switcher or an activation request un-minimises or activates it. The program's own
// request is not taken for it: the window must first be seen away, no longer active. Only X11
// reports un-minimising; a Wayland compositor only activates the window again.
class BringBackWatch {
  public:
    void hidden() {
        watching_ = true;
        away_ = false;
    }
    void shown() { watching_ = false; }
    // After each change of the window's activation or state: true, once, when it is back.
    bool broughtBack(bool active, bool minimised, bool minimisedReported);

  private:
    bool watching_ = false;
    bool away_ = false;
};

}  // namespace lumora::ui
