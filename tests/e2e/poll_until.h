#pragma once
// The one polling loop of the end-to-end tests: the program, the X server and the desktop run in
// real time, so every wait asks again after a short pause until what it waits for holds or its
// limit has passed.

#include <QImage>
#include <chrono>
#include <functional>

#include "child_process.h"

namespace e2e {

// Asks `condition` until it holds, pausing `pause` between asks, for at most `limit` (and at
// least once); true when it held.
bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds pause);

// Screenshots from `shoot` until `condition` holds on one, `program` has ended or `limit` has
// passed: the last screenshot, and whether the condition held on it.
struct ScreenPoll {
    QImage last;
    bool held = false;
};
ScreenPoll pollScreenUntil(const std::function<QImage()>& shoot,
                           const std::function<bool(const QImage&)>& condition,
                           const ChildProcess* program, std::chrono::milliseconds limit,
                           std::chrono::milliseconds pause);

}  // namespace e2e
