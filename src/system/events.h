#pragma once
// Lets the window events that are already waiting run once, as a window does while it loads;
// and hands work from another thread to the windows' own.

#include <functional>

namespace lumora::system {

void runPendingEvents();
// Runs `work` on the windows' thread once it gets back to its events; safe from any thread.
// Dropped when the program has no application object.
void postToWindowThread(std::function<void()> work);

}  // namespace lumora::system
