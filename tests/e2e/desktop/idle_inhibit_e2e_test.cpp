// The show against a Wayland compositor's idle time: sway, with swayidle counting 3 s without
// input as idle. The show keeps its surface from going idle through the idle inhibitor; the start
// screen, the show hidden by F12 and the chooser do not. A show shown again after the chooser has
// a new surface, and the inhibitor follows it.

#include <gtest/gtest.h>

#include "poll_until.h"
#include "sway_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

const QString kStartScreen = "Lumora 100 Photo Collection";
const QString kShow = "Slideshow Program";
const QString kChooser = "Select location of files";

TEST(WaylandIdle, ShowKeepsSwayFromGoingIdleAndF12LetsItGo) {
    const QString program = qEnvironmentVariable("LUMORA_E2E_PROGRAM");
    ASSERT_FALSE(program.isEmpty()) << "LUMORA_E2E_PROGRAM does not name the program";
    SwaySession sway(3);
    ASSERT_TRUE(sway.ready()) << sway.failure().toStdString();
    const auto lumora = sway.start(program);
    ASSERT_TRUE(lumora->started());
    const auto focused = [&](const QString& title) {
        const auto window = sway.window(title);
        return window && window->value("focused").toBool();
    };
    const auto idleWithin = [&](std::chrono::milliseconds limit) {
        return pollUntil([&] { return sway.idle(); }, limit, 100ms);
    };
    const auto awakeFor = [&](std::chrono::milliseconds period) {
        return !pollUntil([&] { return sway.idle() || !lumora->running(); }, period, 100ms);
    };
    const auto showOnTheOutput = [&] {
        return pollUntil(
            [&] {
                const auto show = sway.window(kShow);
                return show && show->value("visible").toBool() &&
                       show->value("fullscreen_mode").toInt() == 1;
            },
            5s, 100ms);
    };

    ASSERT_TRUE(pollUntil([&] { return focused(kStartScreen); }, 10s, 100ms))
        << "the start screen did not come up with the keyboard";
    EXPECT_TRUE(idleWithin(8s))
        << "the control: the start screen leaves the compositor's idle time alone";

    ASSERT_TRUE(sway.key("space"));  // Start has the keyboard
    ASSERT_TRUE(showOnTheOutput()) << "the show did not come on the output, full screen";
    EXPECT_TRUE(awakeFor(8s)) << "idle during the show";

    ASSERT_TRUE(sway.key("F12"));
    EXPECT_TRUE(idleWithin(6s)) << "the hidden show still holds the compositor awake";

    ASSERT_TRUE(sway.key("F12"));  // sway cannot minimise: the show kept the keyboard
    EXPECT_TRUE(showOnTheOutput()) << "F12 did not bring the show back, full screen";
    EXPECT_TRUE(awakeFor(6s)) << "the show brought back does not hold the compositor awake again";

    ASSERT_TRUE(sway.key("Return"));
    ASSERT_TRUE(pollUntil([&] { return focused(kChooser); }, 5s, 100ms))
        << "Enter did not bring up the chooser";
    EXPECT_TRUE(idleWithin(6s)) << "the unloaded show still holds the compositor awake";

    ASSERT_TRUE(sway.key("o", "alt"));  // Ok, for a new show on a new surface
    ASSERT_TRUE(showOnTheOutput()) << "Ok did not bring a new show on the output";
    EXPECT_TRUE(awakeFor(8s)) << "the new show's surface does not hold the compositor awake";
    EXPECT_TRUE(lumora->running());
}

}  // namespace
}  // namespace e2e
