#pragma once
// The windowing system the program runs on: the offscreen platform of the tests (or any other
// without a window manager to ask) takes geometry as given; X11 and Wayland have a full-screen
// state, and a window manager or compositor that may keep windows on screen.

namespace lumora::system {

enum class Windowing { Plain, X11, Wayland };

// The windowing system of the running application.
Windowing currentWindowing();

}  // namespace lumora::system
