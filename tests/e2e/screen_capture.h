#pragma once
// Screenshots of the whole X screen, taken with xwd and decoded from its dump format.

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

namespace e2e {

// A null image when the dump is not a 32-bit TrueColor ZPixmap (what Xvfb at depth 24 gives).
QImage decodeXwd(const QByteArray& dump);

// The root window as the X server shows it now; null on failure.
QImage captureScreen(const QProcessEnvironment& display);
// One region of the root window, read straight from the X server (`display` is ":N"): about a
// millisecond for a caption's box, where a whole screen through xwd takes tens of them, so a
// caption that lasts only a fraction of a second is still seen. Null on failure.
QImage captureRegion(const QString& display, const QRect& region);
// The screen as a compositing window manager shows it. xwd reads the windows' own contents and
// under mutter still showed a full-screen window after it was minimised; ImageMagick's import
// shows what is on screen, at about four times the cost.
QImage captureComposedScreen(const QProcessEnvironment& display);

}  // namespace e2e
