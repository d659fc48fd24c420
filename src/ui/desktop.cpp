/*
 * Reaches past Qt, through xcb on the X11 connection Qt already holds, to read and set window
 * manager properties and the root window's colour profile. Each public function first asks
 * x11Connection for that connection. Off X11 it does nothing, or returns an empty or false result.
 * internAtom turns each property name into an atom with one blocking round trip, and every xcb
 * reply is freed through a unique_ptr with std::free. watchFrames installs one static native event
 * filter that turns _NET_FRAME_EXTENTS property changes into a posted frameChangedEvent, and it
 * never swallows the event.
 */
#include "ui/desktop.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/screen.h"

namespace lumora::ui {
namespace {

// Null when there is no QGuiApplication, or when its native interface is not the X11 one.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // The reply is allocated by xcb, hence std::free. Errors are discarded through the null error
    // pointer, so a failed request gives a null reply. only_if_exists is 0, so a missing atom is
    // created.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The root window of the screen the program was started on, as Qt picks it: from DISPLAY.
xcb_window_t defaultRoot(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read DISPLAY. A return of 0 means it could not be parsed, and screen 0
    // is used. host is allocated by the call and freed right after.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The rem > 1 test keeps the iterator on a real screen. A screen number past the count gives
    // the last root: with ":0.3" and two screens, one step brings rem to 1 and the second root is
    // returned.
    for (int i = 0; i < screen && roots.rem > 1; ++i) {
        xcb_screen_next(&roots);
    }
    return roots.data->root;
}

// Posts the frame-changed event after Qt has taken in the new frame from the same property
// change, which it does once this filter has let the event pass.
class FrameWatcher : public QAbstractNativeEventFilter {
  public:
    explicit FrameWatcher(xcb_atom_t frameExtents) : frameExtents_(frameExtents) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Masking 0x7f clears the flag set on events sent with SendEvent, so those are handled
        // too.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->atom == frameExtents_) {
            // Maps the X window id to its widget. Property changes on windows without a widget are
            // ignored.
            if (QWidget* widget = QWidget::find(property->window)) {
                QCoreApplication::postEvent(widget, new QEvent(frameChangedEvent()));
            }
        }
        // Always false: Qt must still process the event itself, and the posted event is delivered
        // after it has.
        return false;
    }

  private:
    xcb_atom_t frameExtents_;
};

}  // namespace

QEvent::Type frameChangedEvent() {
    // Registered on the first call only; every later call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void watchFrames() {
    static bool watching = false;
    xcb_connection_t* connection = x11Connection();
    // watching is set only once a connection exists, so a call made without one lets a later call
    // still install the filter.
    if (watching || !connection) {
        return;
    }
    watching = true;
    // The atom is interned once. The static watcher stays installed until the program ends.
    static FrameWatcher watcher(internAtom(connection, "_NET_FRAME_EXTENTS"));
    QCoreApplication::instance()->installNativeEventFilter(&watcher);
}

bool x11WindowManagerRunning() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return false;
    }
    // Checks the first screen's root, not the one defaultRoot picks.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    // One 32-bit item of type WINDOW was asked for. Four bytes or more means a window id is
    // present. That window itself is not inspected.
    return reply && xcb_get_property_value_length(reply.get()) >= 4;
}

void keepOutOfTaskBar(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    // A shown window is left alone, since its states are already mapped.
    if (!connection || window->isVisible()) {
        return;
    }
    // Qt keeps the states it does not manage when it maps the window.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::array<xcb_atom_t, 2> states{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // APPEND adds the two 32-bit atoms after whatever states the property already holds.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id,
                        internAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // Sends the request without waiting for any reply.
    xcb_flush(connection);
}

QByteArray screenColourProfile() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return {};
    }
    // Read up to the cap: a longer property leaves bytes after it and is refused whole.
    constexpr auto kWords = static_cast<uint32_t>(system::kMaxScreenProfileBytes / 4);
    // The length is in 32-bit words, so at most kWords * 4 bytes come back. Any property type is
    // accepted.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, defaultRoot(connection),
                                                internAtom(connection, "_ICC_PROFILE"),
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kWords),
                               nullptr),
        &std::free);
    // Only 8-bit data read to its end is taken. A nonzero bytes_after means the property is longer
    // than the cap.
    if (!reply || reply->format != 8 || reply->bytes_after != 0) {
        return {};
    }
    // With format 8 the value length is a byte count.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

}  // namespace lumora::ui
