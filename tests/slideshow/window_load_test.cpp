/*
 * Tests the slideshow window as it first opens. Each test builds a window, through the fixture's
 * open() or through FrmMain::create with a test platform and a fake show host, then checks its
 * caption, full-screen geometry, hidden labels, counters, timer and rendered colour. The last two
 * tests make a fresh platform, host and window for each case, varying the screen size or the
 * pointer counter's starting value.
 */
#include <gtest/gtest.h>

#include "slideshow_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using SlideshowWindow = testing_support::SlideshowTest;

TEST_F(SlideshowWindow, OpensBlackFullScreenWithNothingShown) {
    auto& w = open();
    EXPECT_EQ(w.form.caption(), "Slideshow Program");
    EXPECT_FLOAT_EQ(w.form.left(), 0);
    EXPECT_FLOAT_EQ(w.form.top(), 0);
    EXPECT_FLOAT_EQ(w.form.width(), kScreenW);
    EXPECT_FLOAT_EQ(w.form.height(), kScreenH);
    EXPECT_TRUE(w.imgPictures.picture().empty());
    EXPECT_FALSE(w.lblTimer.visible());
    EXPECT_FALSE(w.lblDuration.visible());
    EXPECT_FALSE(w.lblFilename.visible());
    EXPECT_EQ(w.showProgress, -1);
    EXPECT_EQ(w.slideIndex, 0);
    EXPECT_EQ(w.Timer1.interval(), 7000);
    EXPECT_TRUE(w.Timer1.enabled());

    // Renders the form and samples corners, the centre and a point near the top, all of which must
    // be black.
    const QImage shot = ui::widgetOf(w.form)->grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(640, 512), QPoint(1279, 1023), QPoint(300, 10)}) {
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    }
}

TEST_F(SlideshowWindow, InitialControlPlacesAndStatusLabel) {
    auto& w = open();
    EXPECT_EQ(w.lblTimer.caption(), "Slide Timer:  3000 milliseconds.");
    EXPECT_FALSE(w.lblTimer.enabled());
    EXPECT_FLOAT_EQ(w.lblTimer.left(), 3120);
    EXPECT_FLOAT_EQ(w.lblTimer.top(), 120);
    EXPECT_FLOAT_EQ(w.lblTimer.width(), 3300);
    EXPECT_FLOAT_EQ(w.lblDuration.top(), 480);
    EXPECT_FLOAT_EQ(w.lblFilename.left(), 3000);
}

TEST(SlideshowWindowScreens, FilenameLabelSits400TwipsAboveTheBottom) {
    for (auto [width, height] : {std::pair{1280, 1024}, {800, 600}, {1920, 1080}}) {
        testing_support::TestPlatform env(width, height);
        testing_support::FakeShowHost host;
        auto w = slideshow::FrmMain::create(env.platform(), host);
        // The label's top is the screen height times 15, less 400: at 1024 high that is 15360 -
        // 400 = 14960.
        EXPECT_FLOAT_EQ(w->lblFilename.top(), height * 15.0f - 400) << width << "x" << height;
    }
}

TEST(SlideshowWindowPointer, HiddenUntilTheCounterIsMinusSix) {
    const struct { int start, end; } cases[] = {{0, -6}, {-10, -11}, {3, -6}};
    for (const auto& c : cases) {
        testing_support::TestPlatform env;
        testing_support::FakeShowHost host;
        // The two loops call show(false) while the counter is above c.start and show(true) while
        // it is below, so the counter stands at c.start before the window is made.
        while (env.pointer.value() > c.start) {
            env.pointer.show(false);
        }
        while (env.pointer.value() < c.start) {
            env.pointer.show(true);
        }
        auto w = slideshow::FrmMain::create(env.platform(), host);
        // Creating the window takes a counter at 0 or 3 down to -6, and one already at -10 down by
        // one, to -11.
        EXPECT_EQ(env.pointer.value(), c.end) << "from " << c.start;
    }
}

}  // namespace
