// Where a window's twips geometry puts the real window: frames, centring, the primary screen's
// origin, and how the slideshow's whole-screen and hidden geometries are shown.

#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumora;

namespace {

using ui::FrameMargins;
using ui::PixelRect;
using ui::Placement;
using ui::Presentation;

struct ClientCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    int originX;
    Placement placement;
    FrameMargins frame;
    PixelRect expected;
};

TEST(WindowPlacement, ClientAreaCountsTheFrameAndTheScreenOrigin) {
    const ClientCase cases[] = {
        // The start screen: W - 100 by H - 100 twips outer, centred; 52.5 twips rounds to 4 px.
        {"start screen, no frame",
         1920,
         1080,
         0,
         {0, 0, 28700, 16100, true, true},
         {},
         {4, 4, 1913, 1073}},
        {"start screen in a frame",
         1920,
         1080,
         0,
         {0, 0, 28700, 16100, true, true},
         {1, 20, 1, 1},
         {5, 24, 1911, 1052}},
        // The chooser: its client area is given, so the frame widens it and centring counts it.
        {"chooser in a frame",
         1280,
         1024,
         0,
         {0, 0, 6450, 7755, false, true},
         {1, 20, 1, 1},
         {425, 263, 430, 517}},
        {"placed window in a frame",
         1280,
         1024,
         0,
         {600, 300, 12000, 9000, true, false},
         {2, 30, 2, 2},
         {42, 50, 796, 568}},
        // A primary screen to the right of another: left 0 is its left edge.
        {"primary on the right",
         1280,
         1024,
         1280,
         {0, 0, 19200, 15360, false, false},
         {},
         {1280, 0, 1280, 1024}},
        {"a frame larger than the window keeps a pixel",
         1280,
         1024,
         0,
         {0, 0, 15, 15, true, false},
         {5, 5, 5, 5},
         {5, 5, 1, 1}},
    };
    for (const ClientCase& c : cases) {
        system::Screen screen = system::Screen::fromPixels(c.screenWidth, c.screenHeight);
        screen.originX = c.originX;
        const PixelRect r = ui::clientRect(c.placement, screen, c.frame);
        EXPECT_EQ(r, c.expected) << c.name << ": got " << r.x << ", " << r.y << ", " << r.width
                                 << " x " << r.height;
    }
}

TEST(WindowPlacement, TheWholeScreenIsFullScreenAndWhollyOffItIsHidden) {
    const system::Screen screen = system::Screen::fromPixels(1280, 1024);  // 19200 x 15360 twips
    const struct {
        const char* name;
        Placement placement;
        Presentation expected;
    } cases[] = {
        {"the whole screen", {0, 0, 19200, 15360}, Presentation::FullScreen},
        {"F12's hidden window", {-3000, -3000, 100, 100}, Presentation::OffScreen},
        {"past the right edge", {19200, 0, 100, 100}, Presentation::OffScreen},
        {"ending at the left edge", {-100, 0, 100, 100}, Presentation::OffScreen},
        {"ending at the top edge", {0, -100, 100, 100}, Presentation::OffScreen},
        {"touching the screen from above", {0, -100, 100, 101}, Presentation::Windowed},
        {"a twip short of the whole screen", {0, 0, 19199, 15360}, Presentation::Windowed},
        {"the whole screen, moved", {1, 0, 19200, 15360}, Presentation::Windowed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::presentationFor(c.placement, screen), c.expected) << c.name;
    }
}

TEST(WindowPlacement, OnlyAnUnmanagedDesktopLetsAWindowLeaveTheScreen) {
    using system::Windowing;
    using ui::HideMeans;
    EXPECT_EQ(ui::hideMeansFor(Windowing::Plain, false), HideMeans::MoveOffScreen);
    EXPECT_EQ(ui::hideMeansFor(Windowing::X11, false), HideMeans::MoveOffScreen);
    EXPECT_EQ(ui::hideMeansFor(Windowing::X11, true), HideMeans::Minimise);
    EXPECT_EQ(ui::hideMeansFor(Windowing::Wayland, false), HideMeans::Minimise);
}

// A window state as the toolkit reports it after an activation or state change.
struct Seen {
    bool active;
    bool minimised;
};

TEST(WindowPlacement, TheDesktopBringingBackAHiddenWindowIsToldOnce) {
    constexpr Seen kActiveMinimised{true, true};  // the program's own request, not yet carried out
    constexpr Seen kAway{false, true};
    constexpr Seen kActivated{true, true};  // Wayland: activated, its minimised state kept
    constexpr Seen kRestored{false, false};
    constexpr Seen kBackAndActive{true, false};
    const struct {
        const char* name;
        bool minimisedReported;  // X11 reports un-minimising, Wayland does not
        std::vector<Seen> seen;
        std::vector<bool> expected;
    } cases[] = {
        {"X11: un-minimised from the task bar",
         true,
         {kAway, kRestored, kBackAndActive},
         {false, true, false}},
        {"X11: activated by the window switcher", true, {kAway, kBackAndActive}, {false, true}},
        {"the program's own minimise, still active",
         true,
         {kActiveMinimised, kActiveMinimised},
         {false, false}},
        {"X11: away, and away again",
         true,
         {kActiveMinimised, kAway, kAway},
         {false, false, false}},
        {"Wayland: activated again", false, {kAway, kActivated}, {false, true}},
        {"Wayland: a configure that forgets the minimised state is no way back",
         false,
         {kAway, kRestored, kActivated},
         {false, false, true}},
    };
    for (const auto& c : cases) {
        ui::BringBackWatch watch;
        watch.hidden();
        for (std::size_t i = 0; i < c.seen.size(); ++i) {
            EXPECT_EQ(watch.broughtBack(c.seen[i].active, c.seen[i].minimised, c.minimisedReported),
                      c.expected[i])
                << c.name << ", change " << i;
        }
    }
}

TEST(WindowPlacement, AShownWindowIsNotBroughtBack) {
    ui::BringBackWatch watch;
    EXPECT_FALSE(watch.broughtBack(false, true, true));  // never hidden
    EXPECT_FALSE(watch.broughtBack(true, false, true));
    watch.hidden();
    EXPECT_FALSE(watch.broughtBack(false, true, true));
    watch.shown();  // F12 brought it back first
    EXPECT_FALSE(watch.broughtBack(true, false, true));

    // Seen away, brought back by F12, hidden again: the away of before is forgotten, so the
    // program's own activation is no way back.
    watch.hidden();
    EXPECT_FALSE(watch.broughtBack(false, true, true));
    watch.shown();
    watch.hidden();
    EXPECT_FALSE(watch.broughtBack(true, false, true));
}

}  // namespace
