#pragma once
// Asks the X server what the pointer looks like now (XFixes), since screenshots never show it.

#include <QString>
#include <optional>

namespace e2e {

// True when the pointer's current image has no visible pixel; nullopt when the server cannot
// tell (no connection, no XFixes).
std::optional<bool> pointerIsBlank(const QString& display);

}  // namespace e2e
