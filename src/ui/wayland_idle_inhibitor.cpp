/*
 * Holds a Wayland idle inhibitor on a widget's window surface only while keep(true) is in force.
 * The inhibitor manager is bound once per process on an event queue of its own. Show, Hide and
 * Expose events from the widget, and from its window once it exists, run follow. When Qt replaces
 * the surface, follow destroys the old inhibitor and makes a new one on the new surface. Each
 * create or destroy is flushed to the compositor at once.
 */
#include "ui/wayland_idle_inhibitor.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"

namespace lumora::ui {
namespace {

// Null off Wayland, which turns every step below into a no-op.
QPlatformNativeInterface* nativeInterface() {
    return QGuiApplication::platformName() == "wayland" ? QGuiApplication::platformNativeInterface()
                                                        : nullptr;
}

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t /*version*/) {
    // Binds version 1 whatever version is announced; data is the manager pointer local to
    // bindManager, written only during its roundtrip.
    if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0) {
        *static_cast<zwp_idle_inhibit_manager_v1**>(data) =
            static_cast<zwp_idle_inhibit_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
    }
}

void withdrawn(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener registryListener{announced, withdrawn};

// Bound once, on a queue of its own so that Qt's queue never sees these events: one roundtrip
// to the compositor, the only wait of the window's thread here. Its inhibitors take that queue
// too; they have no events.
zwp_idle_inhibit_manager_v1* bindManager() {
    QPlatformNativeInterface* native = nativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
    if (display == nullptr) {
        return nullptr;
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    // The registry is made through a wrapper set to the private queue, so its events go there and
    // not to Qt's. The wrapper is no longer needed once the registry exists.
    auto* onQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(onQueue), queue);
    wl_registry* registry = wl_display_get_registry(onQueue);
    wl_proxy_wrapper_destroy(onQueue);
    zwp_idle_inhibit_manager_v1* manager = nullptr;
    wl_registry_add_listener(registry, &registryListener, &manager);
    wl_display_roundtrip_queue(display, queue);
    // Only the registry goes; a bound manager lives on for the process.
    wl_registry_destroy(registry);
    if (manager == nullptr) {
        std::fputs(
            "lumora: the Wayland compositor offers no idle inhibitor; it may blank the screen "
            "during the show\n",
            stderr);
    }
    return manager;
}

zwp_idle_inhibit_manager_v1* manager() {
    // Bound on first use; a missing manager stays null, so the warning is printed once.
    static zwp_idle_inhibit_manager_v1* const bound = bindManager();
    return bound;
}

void flush() {
    if (QPlatformNativeInterface* native = nativeInterface()) {
        if (auto* display = static_cast<wl_display*>(
                native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")))) {
            wl_display_flush(display);  // sends what fits without waiting
        }
    }
}

}  // namespace

WaylandIdleInhibitor::WaylandIdleInhibitor(QWidget* widget) : widget_(widget) {
    widget->installEventFilter(this);
}

WaylandIdleInhibitor::~WaylandIdleInhibitor() {
    drop();
}

void WaylandIdleInhibitor::keep(bool on) {
    kept_ = on;
    follow();
}

bool WaylandIdleInhibitor::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Expose:
            follow();
            break;
        default:
            break;
    }
    // Returning false lets every event go on to the widget and window.
    return false;
}

// The widget's window exists from its first show on; its expose and hide events are where the
// surface comes and goes.
void WaylandIdleInhibitor::follow() {
    if (!window_ && widget_ && widget_->windowHandle()) {
        window_ = widget_->windowHandle();
        window_->installEventFilter(this);
    }
    QPlatformNativeInterface* native = nativeInterface();
    void* surface = nullptr;
    // The surface stays null unless the hold is on and the window is both visible and exposed, so
    // a hide or lost exposure drops the inhibitor below.
    if (kept_ && native && window_ && window_->isVisible() && window_->isExposed()) {
        surface = native->nativeResourceForWindow(QByteArrayLiteral("surface"), window_);
    }
    // A changed or vanished surface drops the old inhibitor before a new one is made on the
    // current surface.
    if (inhibitor_ && surface != surface_) {
        drop();
    }
    if (surface && !inhibitor_ && manager()) {
        inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(
            manager(), static_cast<wl_surface*>(surface));
        surface_ = surface;
        flush();
    }
}

void WaylandIdleInhibitor::drop() {
    if (inhibitor_) {
        zwp_idle_inhibitor_v1_destroy(inhibitor_);
        inhibitor_ = nullptr;
        surface_ = nullptr;
        flush();
    }
}

}  // namespace lumora::ui
