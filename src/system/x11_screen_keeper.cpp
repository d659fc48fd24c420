/*
 * Builds an X11 keeper on Qt's own xcb connection. hold suspends the server's saver and enables a
 * 30 s timer that resets the idle time; release undoes both. Whether the extension is present is
 * prefetched at construction and checked lazily at the first suspend, so no request blocks waiting
 * on a reply.
 */
#include "system/x11_screen_keeper.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdio>

namespace lumora::system {

X11ScreenKeeper::X11ScreenKeeper(Clock& clock, X11SaverRequests requests)
    : requests_(std::move(requests)), heartbeat_(clock, kResetIntervalMs, false) {
    // The heartbeat starts disabled and hold enables it, so resets only go out while the keeper is
    // held.
    heartbeat_.onTick([this] { requests_.reset(); });
}

void X11ScreenKeeper::hold(bool held) {
    // Repeated holds or releases return here, so suspend is sent once per change of state.
    if (held == held_) {
        return;
    }
    held_ = held;
    requests_.suspend(held);
    heartbeat_.setEnabled(held);
}

namespace {

// Asked once without waiting when the keeper is made; its answer has long arrived when the
// first show asks for it. An extension request sent to a server without the extension would
// close the whole connection, Qt's windows with it.
class SaverExtension {
  public:
    explicit SaverExtension(xcb_connection_t* connection) : connection_(connection) {
        xcb_prefetch_extension_data(connection_, &xcb_screensaver_id);
    }

    bool present() {
        if (!checked_) {
            checked_ = true;
            const xcb_query_extension_reply_t* reply =
                xcb_get_extension_data(connection_, &xcb_screensaver_id);
            // A null reply counts as absent too, and the message is printed only on the first
            // check.
            present_ = reply != nullptr && reply->present != 0;
            if (!present_) {
                std::fputs(
                    "lumora: the X server has no screen saver extension; it may blank the "
                    "screen during the show\n",
                    stderr);
            }
        }
        return present_;
    }

  private:
    xcb_connection_t* connection_;
    bool checked_ = false;
    bool present_ = false;
};

}  // namespace

std::unique_ptr<ScreenKeeper> x11ScreenKeeper(Clock& clock) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return nullptr;
    }
    auto extension = std::make_shared<SaverExtension>(connection);
    // The shared extension check guards only the suspend closure; reset uses the core protocol's
    // ForceScreenSaver, which needs no extension.
    X11SaverRequests requests{[connection, extension](bool suspended) {
                                  if (extension->present()) {
                                      xcb_screensaver_suspend(connection, suspended ? 1 : 0);
                                      // Flushing sends the request now instead of leaving it in
                                      // xcb's output buffer.
                                      xcb_flush(connection);
                                  }
                              },
                              [connection] {
                                  xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
                                  xcb_flush(connection);
                              }};
    return std::make_unique<X11ScreenKeeper>(clock, std::move(requests));
}

}  // namespace lumora::system
