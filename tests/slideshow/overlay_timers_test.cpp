#include <gtest/gtest.h>

#include "slideshow_fixture.h"
#include "system/keys.h"

using namespace lumora;

namespace {

using OverlayTimers = testing_support::SlideshowTest;

TEST_F(OverlayTimers, LabelTimerHidesANoticeAfterOneSecondWhenProgressIsOff) {
    auto& w = open();
    w.showProgress = 0;
    w.lblTimer.setVisible(true);
    w.labelTimer.setEnabled(true);
    after(999);
    EXPECT_TRUE(w.lblTimer.visible());
    after(1);
    EXPECT_FALSE(w.lblTimer.visible());
    EXPECT_EQ(w.labelTicks, 1);
    EXPECT_TRUE(w.labelTimer.enabled());
    w.lblTimer.setVisible(true);  // shown again meanwhile: the second tick hides it too
    after(1000);
    EXPECT_FALSE(w.lblTimer.visible());
    EXPECT_EQ(w.labelTicks, 0);
    EXPECT_FALSE(w.labelTimer.enabled());
}

TEST_F(OverlayTimers, LabelTimerStopsAtOnceAndKeepsTheLabelWhenProgressIsOn) {
    auto& w = open();
    w.lblTimer.setVisible(true);
    w.labelTimer.setEnabled(true);
    after(1000);
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_FALSE(w.labelTimer.enabled());
    EXPECT_EQ(w.labelTicks, 0);
}

TEST_F(OverlayTimers, SkipTimerHoldsTheSlideTimerThenStartsItAfresh) {
    auto& w = open();
    after(3000);  // the slide timer is 3 s into its 7 s delay
    w.Form_KeyDown(system::key::Right, 0);
    after(1000);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.skipTicks, 1);
    after(1000);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_FALSE(w.skipTimer.enabled());
    EXPECT_EQ(w.skipTicks, 0);
    // The next slide comes one whole delay after the second skip tick.
    const int reads = host.folderReads;
    after(6999);
    EXPECT_EQ(host.folderReads, reads);
    after(1);
    EXPECT_EQ(host.folderReads, reads + 1);
}

TEST_F(OverlayTimers, RestartInMidCycleBeginsTheSequenceAnew) {
    auto& w = open();
    w.Form_KeyDown(system::key::Right, 0);
    after(1000);  // first skip tick: slide timer off
    after(500);
    w.Form_KeyDown(system::key::Right, 0);  // counter back to 0; the timer keeps its phase
    EXPECT_EQ(w.skipTicks, 0);
    after(500);  // the timer's next tick counts as the first again
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.skipTicks, 1);
    after(1000);
    EXPECT_TRUE(w.Timer1.enabled());
}

TEST_F(OverlayTimers, SkipTimerRestartsTheShowWhilePaused) {
    auto& w = open();
    w.Form_KeyDown(system::key::Space, 0);
    ASSERT_FALSE(w.Timer1.enabled());
    w.Form_KeyDown(system::key::Down, 0);
    after(2000);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_EQ(w.paused, -1);
    w.Form_KeyDown(system::key::Space, 0);  // resumes rather than pauses
    EXPECT_EQ(w.paused, 0);
    EXPECT_FALSE(w.lblTimer.visible());
}

TEST_F(OverlayTimers, ClicksShowThePointerAndEndTheProgram) {
    for (const bool onPicture : {false, true}) {
        testing_support::TestPlatform env2;
        auto w = slideshow::FrmMain::create(env2.platform(), host);
        ASSERT_EQ(env2.pointer.value(), -6);
        onPicture ? w->imgPictures_Click() : w->Form_Click();
        EXPECT_EQ(env2.pointer.value(), 6);
        EXPECT_TRUE(env2.programEnd.ended());
        EXPECT_TRUE(env2.clock.stopped());
    }
}

}  // namespace
