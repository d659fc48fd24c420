/*
 * Drives the real program through a library slideshow on an X server and measures it from outside.
 * It launches the program, optionally under a wrapper, and waits for the start screen to light the
 * middle of the screen. It then types the settings with xdotool and presses Start. From then on, a
 * polling loop finds the slideshow window by title, pings it every 20 ms through a Pinger, and
 * reads the middle pixel until it turns black and then shows the first picture's colour. The
 * pings' longest waits, the first picture's time and the program's resident memory go into a
 * LibraryRun. Esc then ends the program, which is killed after 30 s.
 */
#include "library_show.h"

#include <xcb/xcb.h>

#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "process_run.h"
#include "whole_program_show.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
template <class Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

constexpr double kPingEveryMs = 20;
// Ten minutes from Start before the loop stops looking for the first picture.
constexpr double kGiveUpMs = 600'000;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const ReplyOf<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    // XCB_ATOM_NONE when the server gives no reply.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// One pixel of the screen as the X server holds it (Xvfb at depth 24: 32 bits a pixel).
QRgb pixelAt(xcb_connection_t* connection, xcb_window_t root, int x, int y) {
    const ReplyOf<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr),
        &std::free);
    // A missing or short reply reads as 0, the same value the callers take for black.
    if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
        return 0;
    }
    quint32 pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(reply.get()), sizeof pixel);
    // Only the low 24 bits are kept, dropping the pad byte, so black compares equal to exactly 0.
    return pixel & 0xffffffu;
}

// Each channel must differ by less than 40. For example, pixel (60, 220, 40) against (30, 200, 60)
// differs by 30, 20 and 20, so it counts as near.
bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 &&
           std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// A top-level window by its title; without a window manager they are the root's children.
xcb_window_t findWindow(xcb_connection_t* connection, xcb_window_t root, const std::string& title) {
    const ReplyOf<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree) {
        return XCB_WINDOW_NONE;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Only the root's direct children are searched. The first one whose WM_NAME equals the title
    // exactly wins, with the name read up to 256 32-bit units.
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const ReplyOf<xcb_get_property_reply_t> name(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &std::free);
        if (name &&
            std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                        static_cast<size_t>(xcb_get_property_value_length(name.get()))) == title) {
            return children[i];
        }
    }
    return XCB_WINDOW_NONE;
}

// What the program's event loop answers: a window manager's ping, which Qt sends back to the
// root window from the window's thread.
struct Pinger {
    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_atom_t protocols;
    xcb_atom_t ping;
    std::map<uint32_t, double> sent, answered;

    void send(xcb_window_t window, double now) {
        // Serials run 1, 2, 3 and so on, because `sent` only grows. Each serial therefore marks
        // one ping, and its answer is matched by it.
        const auto serial = static_cast<uint32_t>(sent.size() + 1);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        // The target window in data32[2] lets the window tell which of its windows was pinged.
        message.data.data32[1] = serial;  // the "time stamp", sent back unchanged
        message.data.data32[2] = window;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        sent[serial] = now;
    }

    void collect(double now) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // Masking with 0x7f clears the bit the server sets on events delivered by SendEvent,
            // which is how Qt's answers arrive.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (reply->window == root && reply->data.data32[0] == ping) {
                    // emplace keeps the first answer to a serial, so a repeated one does not
                    // lengthen the wait.
                    answered.emplace(reply->data.data32[1], now);
                }
            }
            std::free(event);
        }
    }

    // Of the pings sent from `from` on; an unanswered one counts until `end`.
    double longestWait(double from, double end) const {
        double longest = 0;
        for (const auto& [serial, at] : sent) {
            if (at < from) {
                continue;
            }
            const auto reply = answered.find(serial);
            // For example, a ping at 100 answered at 130 waited 30. A ping at 180 still unanswered
            // at end 400 counts 220.
            longest = std::max(longest, (reply == answered.end() ? end : reply->second) - at);
        }
        return longest;
    }
};

}  // namespace

LibraryRun runLibraryShow(const fs::path& program, const fs::path& library, const fs::path& work,
                          const std::vector<std::string>& wrapper, const QColor& firstPicture,
                          double afterFirstSlideMs) {
    LibraryRun result;
    // xcb_connect with null display and screen uses the DISPLAY environment variable.
    const Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        result.failure = "no X server";
        return result;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const xcb_window_t root = screen->root;
    // Qt sends the answer to the root with the structure mask, the convention with the
    // substructure one; either reaches a client that selected it.
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Without this selection the answers sent to the root would never reach this connection.
    xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &structure);
    Pinger pinger{connection.get(),
                  root,
                  atom(connection.get(), "WM_PROTOCOLS"),
                  atom(connection.get(), "_NET_WM_PING"),
                  {},
                  {}};
    const int midX = screen->width_in_pixels / 2;
    const int midY = screen->height_in_pixels / 2;

    QProcess run;
    run.setProcessEnvironment(homeIn(work));
    QStringList command;
    for (const std::string& part : wrapper) {
        command << QString::fromStdString(part);
    }
    command << QString::fromStdString(program.string()) << QString::fromStdString(library.string());
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first word is the wrapper's program when there is a wrapper, otherwise the program
    // itself; the rest become its arguments.
    run.start(command.takeFirst(), command);
    if (!run.waitForStarted()) {
        result.failure = "the program did not start";
        return result;
    }
    // The start screen is up when the screen's middle is no longer black; its focus follows.
    const double launched = monotonicMs();
    // At most 60 s. If the screen never lights up, the run carries on and ends in "no first
    // picture".
    while (pixelAt(connection.get(), root, midX, midY) == 0 && monotonicMs() - launched < 60'000) {
        QThread::msleep(20);
    }
    QThread::msleep(700);
    // Tab, Tab: the seconds box; one second a slide; Tab: Start, pressed alone to time it.
    if (!pressKeys({"Tab", "Tab", "ctrl+a", "1", "Tab"}) || !pressKeys({"space"})) {
        result.failure = "xdotool failed";
    }
    const double started = monotonicMs();
    xcb_window_t window = XCB_WINDOW_NONE;
    bool black = false;
    double nextPing = started;
    // The window is looked up on each pass until it exists, and pings start only then. nextPing
    // advances on a fixed 20 ms grid. After a slow pass, one ping goes out per pass until the grid
    // catches up.
    for (double now = started; now - started < kGiveUpMs; now = monotonicMs()) {
        if (window == XCB_WINDOW_NONE) {
            window = findWindow(connection.get(), root, "Slideshow Program");
        } else if (now >= nextPing) {
            pinger.send(window, now);
            nextPing += kPingEveryMs;
        }
        pinger.collect(now);
        const QRgb middle = pixelAt(connection.get(), root, midX, midY);
        // The picture counts only after the middle has gone black once, so start-screen pixels
        // near the colour cannot stop the clock.
        black = black || middle == 0;
        if (black && near(middle, firstPicture)) {
            result.startToPictureMs = now - started;
            result.longestUnansweredMs = pinger.longestWait(started, now);
            result.longestAfterFirstSlideMs = pinger.longestWait(started + afterFirstSlideMs, now);
            result.pings = static_cast<int>(pinger.sent.size());
            break;
        }
        // About 2 ms between samples bounds the timing's resolution.
        QThread::usleep(2000);
    }
    // A failure already recorded, such as the key presses, takes precedence.
    if (result.startToPictureMs < 0 && result.failure.empty()) {
        result.failure = "no first picture";
    }
    // Under a wrapper the program is the wrapper's child.
    const std::string self = std::to_string(run.processId());
    const std::vector<std::string> children = childrenOf(self);
    // The first child is taken under a wrapper. Without a wrapper, or when no child is found, the
    // launched process itself is measured.
    const std::string pid = wrapper.empty() || children.empty() ? self : children.front();
    result.rssMb = statusMb(pid, "VmRSS");
    pressKeys({"Escape"});
    // 30 s for a clean exit on Esc, then a kill, so no program outlives the run.
    if (!run.waitForFinished(30'000)) {
        run.kill();
        run.waitForFinished();
        result.failure = "the program did not end on Esc";
    }
    return result;
}

}  // namespace bench
