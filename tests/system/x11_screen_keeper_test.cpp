/*
 * Checks that the X11 screen keeper sends a suspend request when the show holds the screen and a
 * resume request when it lets go. While the screen is held, a reset goes out every 30 s of the
 * manual clock. A repeated hold or release sends nothing and leaves the heartbeat's phase alone,
 * but releasing and holding again starts a new 30 s count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/clock.h"
#include "system/x11_screen_keeper.h"

using namespace lumora;

namespace {

// The requests the keeper sends to the X server, with the time each went out.
struct RecordedServer {
    system::ManualClock clock;
    std::vector<std::string> log;
    system::X11SaverRequests requests() {
        // The first request gets true for suspend and false for resume; the second is the periodic
        // reset.
        return {[this](bool on) {
                    log.push_back((on ? "suspend@" : "resume@") + std::to_string(clock.now()));
                },
                [this] { log.push_back("reset@" + std::to_string(clock.now())); }};
    }
};

TEST(X11ScreenKeeper, SuspendsWhileHeldAndResetsEveryThirtySeconds) {
    RecordedServer server;
    system::X11ScreenKeeper keeper(server.clock, server.requests());
    server.clock.advance(5000);
    EXPECT_TRUE(server.log.empty()) << "nothing is sent before the show holds the screen";
    keeper.hold(true);
    keeper.hold(true);  // held already: no second request, the heartbeat keeps its phase
    server.clock.advance(10000);
    keeper.hold(true);
    server.clock.advance(55000);
    keeper.hold(false);
    keeper.hold(false);
    server.clock.advance(120000);
    // Traced: held at 5000, so resets fall at 35000 and 65000; the hold at 15000 does not move
    // them, and after the release at 70000 none come through 190000.
    EXPECT_EQ(server.log, (std::vector<std::string>{"suspend@5000", "reset@35000", "reset@65000",
                                                    "resume@70000"}));
}

TEST(X11ScreenKeeper, TakenAgainStartsAFreshHeartbeat) {
    RecordedServer server;
    system::X11ScreenKeeper keeper(server.clock, server.requests());
    keeper.hold(true);
    server.clock.advance(29000);
    // A reset would have gone out at 30000; the new hold moves it to 59000, which the release at
    // 58999 just beats, so no reset is logged.
    keeper.hold(false);  // F12 a second before the reset
    keeper.hold(true);
    server.clock.advance(29999);
    keeper.hold(false);
    EXPECT_EQ(server.log, (std::vector<std::string>{"suspend@0", "resume@29000", "suspend@29000",
                                                    "resume@58999"}));
}

}  // namespace
