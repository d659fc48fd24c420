#pragma once
// A look at an X server from the test's side: where a window and its frame are, which window has
// the keyboard focus, whether a window manager runs; and a dock along a screen's edge with a
// strut, the way a panel reserves its place.

#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

struct _XDisplay;

namespace e2e {

class X11Probe {
  public:
    explicit X11Probe(const QString& display);
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The client area on the root window; nothing when the window is gone or unmapped.
    std::optional<QRect> clientRect(unsigned long window) const;
    // The frame the window manager announces (_NET_FRAME_EXTENTS); none without one.
    QMargins frameExtents(unsigned long window) const;
    QRect outerRect(unsigned long window) const;
    // True when the keyboard focus is on `window` or inside it.
    bool hasFocus(unsigned long window) const;
    bool windowManagerRunning() const;
    // Asks the window manager to maximise the window or to restore it (_NET_WM_STATE), as its
    // title bar's button does.
    void requestMaximised(unsigned long window, bool maximised);
    // Paints the root window one colour, so that a black remnant of a window shows on it.
    void paintRoot(unsigned long colour);
    // A dock of `height` pixels along the bottom of `screen`, in `colour`, kept until the probe
    // goes.
    void addDock(const QRect& screen, int height, unsigned long colour);

  private:
    _XDisplay* display_ = nullptr;
};

}  // namespace e2e
