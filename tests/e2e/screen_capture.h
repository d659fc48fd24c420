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
// The screen as a compositing window manager shows it. xwd reads the windows' own contents and
// under mutter still showed a full-screen window after it was minimised; ImageMagick's import
// shows what is on screen, at about four times the cost.
QImage captureComposedScreen(const QProcessEnvironment& display);

}  // namespace e2e
