/*
 * Keeps one xcb connection for the probe's lifetime. The constructor records the server's saver
 * timeout and interval, setTimeout changes the timeout, on() asks the MIT-SCREEN-SAVER extension
 * whether the saver is active, and the destructor writes the recorded settings back. foundTimeout_
 * is set only when the first query answered. Both setTimeout and the destructor do nothing without
 * it, so the settings are changed only when there is something to restore.
 */
#include "screen_saver_probe.h"

#include <xcb/screensaver.h>

#include <cstdlib>

namespace e2e {
namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

ScreenSaverProbe::ScreenSaverProbe(const QString& display)
    : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr), &xcb_disconnect) {
    if (xcb_connection_has_error(connection_.get())) {
        return;
    }
    const Owned<xcb_get_screen_saver_reply_t> found(
        xcb_get_screen_saver_reply(connection_.get(), xcb_get_screen_saver(connection_.get()),
                                   nullptr),
        &std::free);
    if (found) {
        foundTimeout_ = found->timeout;
        foundInterval_ = found->interval;
    }
}

ScreenSaverProbe::~ScreenSaverProbe() {
    // After restoring, the reset turns the saver off and restarts the idle timer, so the next test
    // starts with the saver off.
    if (foundTimeout_) {
        xcb_set_screen_saver(connection_.get(), static_cast<int16_t>(*foundTimeout_),
                             static_cast<int16_t>(foundInterval_), XCB_BLANKING_DEFAULT,
                             XCB_EXPOSURES_DEFAULT);
        xcb_force_screen_saver(connection_.get(), XCB_SCREEN_SAVER_RESET);
        std::free(xcb_get_input_focus_reply(connection_.get(),
                                            xcb_get_input_focus(connection_.get()),
                                            nullptr));  // a round trip: both requests taken
    }
}

bool ScreenSaverProbe::setTimeout(int seconds) {
    if (!foundTimeout_) {
        return false;
    }
    // Interval 0 means the saver does not cycle; the checked request waits for the server's answer
    // before returning.
    xcb_generic_error_t* error = xcb_request_check(
        connection_.get(),
        xcb_set_screen_saver_checked(connection_.get(), static_cast<int16_t>(seconds), 0,
                                     XCB_BLANKING_DEFAULT, XCB_EXPOSURES_DEFAULT));
    const bool taken = error == nullptr;
    std::free(error);
    return taken;
}

std::optional<bool> ScreenSaverProbe::on() const {
    if (xcb_connection_has_error(connection_.get())) {
        return std::nullopt;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
    const Owned<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(
            connection_.get(), xcb_screensaver_query_info(connection_.get(), root), nullptr),
        &std::free);
    if (!info) {
        return std::nullopt;
    }
    // Any state other than on, such as off, cycling or disabled, reads as false.
    return info->state == XCB_SCREENSAVER_STATE_ON;
}

}  // namespace e2e
