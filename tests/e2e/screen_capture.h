#pragma once
// Screenshots of the whole X screen, taken with xwd and decoded from its dump format.

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>

namespace e2e {

// A null image when the dump is not a 32-bit TrueColor ZPixmap (what Xvfb at depth 24 gives).
QImage decodeXwd(const QByteArray& dump);

// The root window as the X server shows it now; null on failure.
QImage captureScreen(const QProcessEnvironment& display);

}  // namespace e2e
