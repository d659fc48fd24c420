/*
 * Sets or deletes a property on the first screen's root window over a short-lived xcb connection
 * to the given display. Both public calls go through one helper that connects, interns the
 * property's atom by name and hands the connection, the root and the atom to a lambda. The lambda
 * sends checked requests and waits on each, so a call returns only after the server has answered.
 * The connection and the atom reply are held by unique_ptrs, so every early return closes the
 * connection.
 */
#include "root_property.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace e2e {
namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// Runs `change` on the first screen's root with the atom `name`; true when the server took
// every request.
bool onRoot(const QString& display, const char* name,
            const std::function<bool(xcb_connection_t*, xcb_window_t, xcb_atom_t)>& change) {
    const Connection connection(xcb_connect(display.toLocal8Bit().constData(), nullptr),
                                &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        return false;
    }
    // only_if_exists is 0, so the server creates the atom when the name is new; a null reply means
    // the round trip itself failed.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection.get(),
            xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    if (!atom) {
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    return change(connection.get(), root, atom->atom);
}

// xcb_request_check blocks until the server has handled the request and returns its error, if any,
// for the caller to free.
bool accepted(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

}  // namespace

bool setRootProperty(const QString& display, const char* name, const QByteArray& bytes) {
    return onRoot(display, name, [&](xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
        // Pieces of 1 MiB: a 2.5 MiB array goes as one REPLACE of 1 MiB, then APPENDs of 1 MiB and
        // 0.5 MiB.
        constexpr qsizetype kPiece = 1 << 20;
        qsizetype done = 0;
        // A do-while loop, so an empty array still sends one REPLACE of length 0 and leaves the
        // property present but empty.
        do {
            const qsizetype piece = std::min(kPiece, bytes.size() - done);
            // The first piece replaces any earlier value, so a longer old property leaves no tail
            // behind the new bytes.
            const uint8_t mode = done == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND;
            if (!accepted(c, xcb_change_property_checked(c, mode, root, atom, XCB_ATOM_CARDINAL, 8,
                                                         static_cast<uint32_t>(piece),
                                                         bytes.constData() + done))) {
                return false;
            }
            done += piece;
        } while (done < bytes.size());
        return true;
    });
}

bool removeRootProperty(const QString& display, const char* name) {
    return onRoot(display, name, [](xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
        return accepted(c, xcb_delete_property_checked(c, root, atom));
    });
}

}  // namespace e2e
