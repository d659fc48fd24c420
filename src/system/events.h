#pragma once
// Lets the window events that are already waiting run once, as a window does while it loads.

namespace ui {

void runPendingEvents();

}  // namespace ui
