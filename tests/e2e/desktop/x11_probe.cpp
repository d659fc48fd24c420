#include "x11_probe.h"

#include "poll_until.h"  // its Qt headers first: the X11 ones define Status

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>

namespace e2e {
namespace {

// One property of 32-bit items; empty when it is missing.
std::vector<long> property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, name, False);
    std::vector<long> values;
    if (XGetWindowProperty(display, window, atom, 0, 64, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

}  // namespace

namespace {

// A window may go between a lookup and the next request (a window the program closes): that is
// an answer, not a reason to end the test, which is Xlib's default.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

X11Probe::X11Probe(const QString& display) : display_(XOpenDisplay(display.toLocal8Bit())) {
    XSetErrorHandler(ignoreXError);
}

X11Probe::~X11Probe() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

std::optional<QRect> X11Probe::clientRect(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

QMargins X11Probe::frameExtents(unsigned long window) const {
    const auto extents = property(display_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) {
        return {};
    }
    // left, right, top, bottom
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

QRect X11Probe::outerRect(unsigned long window) const {
    const auto client = clientRect(window);
    return client ? client->marginsAdded(frameExtents(window)) : QRect();
}

bool X11Probe::hasFocus(unsigned long window) const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // The focus may sit on the window or on a child of it; walk up from the focus.
    while (focus != 0 && focus != PointerRoot) {
        if (focus == window) {
            return true;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) {
            return false;
        }
        if (children) {
            XFree(children);
        }
        focus = parent == root ? 0 : parent;
    }
    return false;
}

bool X11Probe::windowManagerRunning() const {
    return !property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                .empty();
}

void X11Probe::requestMaximised(unsigned long window, bool maximised) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximised ? 1 : 0;  // add, remove
    event.xclient.data.l[1] = long(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 2;  // from a pager or task bar, the user's own request
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
}

void X11Probe::paintRoot(unsigned long colour) {
    XSetWindowBackground(display_, DefaultRootWindow(display_), colour);
    XClearWindow(display_, DefaultRootWindow(display_));
    XSync(display_, False);
}

void X11Probe::addDock(const QRect& screen, int height, unsigned long colour) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = colour;
    const int top = screen.bottom() + 1 - height;
    const Window dock = XCreateWindow(display_, DefaultRootWindow(display_), screen.left(), top,
                                      unsigned(screen.width()), unsigned(height), 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWBackPixel, &attributes);
    const Atom dockType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display_, dock, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dockType), 1);
    // The strut is counted from the bottom of the whole X screen.
    const int fromBottom = DisplayHeight(display_, DefaultScreen(display_)) - top;
    const std::array<long, 12> strut{
        0, 0, 0, fromBottom, 0, 0, 0, 0, 0, 0, screen.left(), screen.right()};
    XChangeProperty(display_, dock, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), int(strut.size()));
    XChangeProperty(display_, dock, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 4);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = screen.left();
    hints.y = top;
    hints.width = screen.width();
    hints.height = height;
    XSetWMNormalHints(display_, dock, &hints);
    XStoreName(display_, dock, "test dock");
    // A map request that reaches a window manager while it is still starting up can be lost on
    // a busy machine, so the dock is asked for again until it is on screen.
    pollUntil(
        [&] {
            XWindowAttributes state{};
            if (XGetWindowAttributes(display_, dock, &state) == 0 ||
                state.map_state == IsViewable) {
                return true;
            }
            XMapWindow(display_, dock);
            XSync(display_, False);
            return false;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(250));
}

}  // namespace e2e
