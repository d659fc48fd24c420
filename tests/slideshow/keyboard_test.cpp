/*
 * Drives the slideshow window's key handler, mostly by calling Form_KeyDown with system::key
 * codes, and checks the delay, captions, timers and window it leaves behind. The fixture's open()
 * builds the window with a starting delay, 7000 ms unless given, and after() advances simulated
 * time so that timer ticks run. The host counts folder reads, chooser showings and unloads, and
 * env records the pointer value, the program's end and the screen keeper, so effects beyond the
 * window are read from them. A few tests send real Qt key events to the window's widget to show
 * they reach the same handler.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <tuple>

#include "slideshow_fixture.h"
#include "system/keys.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

namespace key = system::key;
using Keys = testing_support::SlideshowTest;

// Up takes 900 ms off only from 1500 ms or more, and Down adds 900 ms only up to 64000 ms; where a
// step would cross its bound, as at 1499 or 64001, the delay is kept.
TEST_F(Keys, UpAndDownStepTheDelayWithinTheirBounds) {
    const struct {
        int key, from, to;
    } cases[] = {
        {key::Up, 7000, 6100},     {key::Up, 1600, 700},      {key::Up, 1500, 600},
        {key::Up, 1499, 1499},     {key::Up, 700, 700},       {key::Down, 7000, 7900},
        {key::Down, 64000, 64900}, {key::Down, 64001, 64001}, {key::Down, 64900, 64900},
    };
    for (const auto& c : cases) {
        auto& w = open(c.from);
        w.Form_KeyDown(c.key, 0);
        EXPECT_EQ(w.Timer1.interval(), c.to) << c.key << " from " << c.from;
        // The notice, both timers and the estimate, whether or not the delay changed.
        EXPECT_EQ(w.lblTimer.caption(), "Slide Timer:  " + std::to_string(c.to) + " milliseconds.");
        EXPECT_TRUE(w.lblTimer.visible());
        // The notice is centred as if 3300 wide.
        EXPECT_FLOAT_EQ(w.lblTimer.left(), (kScreenW - 3300) / 2);
        EXPECT_TRUE(w.skipTimer.enabled());
        EXPECT_TRUE(w.labelTimer.enabled());
    }
}

TEST_F(Keys, RepeatedUpFromTheStartingDelay) {
    auto& w = open();
    std::vector<int> delays;
    for (int i = 0; i < 8; ++i) {
        w.Form_KeyDown(key::Up, 0);
        delays.push_back(w.Timer1.interval());
    }
    // Seven steps of 900 take 7000 to 700, below the 1500 from which Up steps, so the eighth press
    // leaves it.
    EXPECT_EQ(delays, (std::vector<int>{6100, 5200, 4300, 3400, 2500, 1600, 700, 700}));
}

TEST_F(Keys, DelayChangeRecomputesTheEstimateWhenShown) {
    auto& w = open();
    for (int i = 0; i < 100; ++i) {
        w.files.append("/x/" + std::to_string(i) + ".jpg");
    }
    w.Form_KeyDown(key::F7, 0);
    EXPECT_EQ(w.lblDuration.caption(), "");  // shown, never computed
    // Up brings the delay to 6100 ms; 100 pictures at that delay are exactly 00:10:10, and the
    // coarse estimate gives 00:10:08.
    w.Form_KeyDown(key::Up, 0);
    EXPECT_NE(w.lblDuration.caption().find("00:10:08"), std::string::npos)
        << w.lblDuration.caption();
}

TEST_F(Keys, SpacePausesAndResumes) {
    auto& w = open();
    w.Form_KeyDown(key::Space, 0);
    // paused is -1 while paused and 0 while running; the label timer is off as well, so the pause
    // notice stays up.
    EXPECT_EQ(w.paused, -1);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.lblTimer.caption(), "SlideShow Paused.");
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_FALSE(w.labelTimer.enabled());
    // A minute with no folder read shows the slide timer truly stopped; after the resume, the
    // first tick on the empty playlist reads the folder.
    after(60000);
    EXPECT_EQ(host.folderReads, 0);
    w.Form_KeyDown(key::Space, 0);
    EXPECT_EQ(w.paused, 0);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_FALSE(w.lblTimer.visible());
    EXPECT_TRUE(w.labelTimer.enabled());
    after(7000);  // the delay counts anew from the resume
    EXPECT_EQ(host.folderReads, 1);
}

TEST_F(Keys, LeftStopsAtZeroButStillRefreshesTheFilename) {
    const std::string a = picture("a.bmp");
    auto& w = open();
    after(7000);
    w.Form_KeyDown(key::Left, 0);
    EXPECT_EQ(w.slideIndex, 0);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_TRUE(w.skipTimer.enabled());

    // Two seconds let the first Left's skip timer run out, so its being off afterwards comes from
    // the second Left, which at index 0 starts no skip and leaves the caption, yet still rewrites
    // the filename label.
    after(2000);
    w.showFilename = -1;
    w.lblTimer.setCaption("untouched");
    w.Form_KeyDown(key::Left, 0);
    EXPECT_EQ(w.slideIndex, 0);
    EXPECT_EQ(w.lblTimer.caption(), "untouched");
    EXPECT_FALSE(w.skipTimer.enabled());
    EXPECT_EQ(w.lblFilename.caption(), a);
    EXPECT_TRUE(w.lblFilename.visible());
}

TEST_F(Keys, RightPastTheEndEmptiesTheFilenameAndTheNextTickStartsOver) {
    picture("a.bmp");
    picture("b.bmp");
    auto& w = open();
    after(14000);  // b on screen, index 2 = end
    w.showFilename = -1;
    const float left = w.lblTimer.left();
    w.lblTimer.setVisible(false);
    // Right from index 2 passes both entries: the caption is written, but the hidden label is
    // neither shown nor moved, and the filename is empty.
    w.Form_KeyDown(key::Right, 0);
    EXPECT_EQ(w.slideIndex, 3);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 4");
    EXPECT_FALSE(w.lblTimer.visible());  // written without showing or centring
    EXPECT_FLOAT_EQ(w.lblTimer.left(), left);
    EXPECT_EQ(w.lblFilename.caption(), "");
    // After the skip and one delay, the tick past the end reads the folder and appends its two
    // pictures again, and the caption counts from 1.
    after(2000 + 7000);
    EXPECT_EQ(w.files.count(), 4);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

// The position counts in 32 bits: 32,767 is an ordinary step, and only the top of the count holds
// Right there. The tick then shows the entry Right moved to.
TEST_F(Keys, RightAndLeftCrossTheOldSixteenBitEdge) {
    const struct {
        int key;
        int32_t from, to;
        const char* caption;
    } cases[] = {
        {key::Right, 32766, 32767, "Displaying picture: 32768"},
        {key::Right, 32767, 32768, "Displaying picture: 32769"},
        {key::Left, 32768, 32767, "Displaying picture: 32768"},
        {key::Left, 32769, 32768, "Displaying picture: 32769"},
        {key::Right, INT32_MAX, INT32_MAX, "Displaying picture: 2147483648"},
    };
    auto& w = open();
    for (const auto& c : cases) {
        w.slideIndex = c.from;
        w.Form_KeyDown(c.key, 0);
        EXPECT_EQ(w.slideIndex, c.to) << c.from;
        EXPECT_EQ(w.lblTimer.caption(), c.caption) << c.from;
    }

    // None of these paths exists, so the tick's picture fails to load; the name in the message
    // shows Right moved 32767 to 32768.
    for (int i = 0; i < 40000; ++i) {
        w.files.append(tree.path("gone/" + std::to_string(i) + ".jpg"));
    }
    w.slideIndex = 32767;
    w.Form_KeyDown(key::Right, 0);
    after(2000 + 7000);
    EXPECT_EQ(w.lblTimer.caption(), tree.path("gone/32768.jpg") + " was unreadable!");
    EXPECT_EQ(w.slideIndex, 32770);  // an unreadable picture moves on two
}

TEST_F(Keys, TogglesForTheThreeCaptions) {
    auto& w = open();
    w.Form_KeyDown(key::F6, 0);
    EXPECT_EQ(w.showProgress, 0);
    EXPECT_FALSE(w.lblTimer.visible());
    w.Form_KeyDown(key::F6, 0);
    EXPECT_EQ(w.showProgress, -1);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_TRUE(w.lblTimer.visible());

    w.Form_KeyDown(key::F7, 0);
    EXPECT_TRUE(w.lblDuration.visible());
    EXPECT_EQ(w.lblDuration.caption(), "");
    w.Form_KeyDown(key::F7, 0);
    EXPECT_FALSE(w.lblDuration.visible());

    w.Form_KeyDown(key::F8, 0);
    EXPECT_EQ(w.showFilename, -1);
    EXPECT_TRUE(w.lblFilename.visible());
    w.Form_KeyDown(key::F8, 0);
    EXPECT_EQ(w.showFilename, 0);
    EXPECT_FALSE(w.lblFilename.visible());
}

TEST_F(Keys, F12HidesOffScreenAndRestores) {
    auto& w = open();
    // Moved from under the pointer, the show can lose the keyboard to what is there instead.
    QWidget underThePointer;
    underThePointer.show();
    underThePointer.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &underThePointer);
    // F12 moves the window to -3000, -3000 at 100 by 100 and stops the slide timer, while the form
    // takes the keyboard focus back.
    w.Form_KeyDown(key::F12, 0);
    EXPECT_FLOAT_EQ(w.form.left(), -3000);
    EXPECT_FLOAT_EQ(w.form.top(), -3000);
    EXPECT_FLOAT_EQ(w.form.width(), 100);
    EXPECT_FLOAT_EQ(w.form.height(), 100);
    EXPECT_FALSE(w.Timer1.enabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ui::widgetOf(w.form)) << "so that F12 reaches it";
    w.Form_KeyDown(key::F12, 0);
    EXPECT_FLOAT_EQ(w.form.left(), 0);
    EXPECT_FLOAT_EQ(w.form.width(), kScreenW);
    EXPECT_FLOAT_EQ(w.form.height(), kScreenH);
    EXPECT_TRUE(w.Timer1.enabled());

    // Hidden again, and brought back by the desktop (task bar, window switcher): as F12.
    w.Form_KeyDown(key::F12, 0);
    ASSERT_FALSE(w.Timer1.enabled());
    w.Form_BroughtBack();
    EXPECT_FLOAT_EQ(w.form.width(), kScreenW);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_FALSE(w.state().hidden());
    w.Form_KeyDown(key::F12, 0);
    EXPECT_TRUE(w.state().hidden()) << "F12 after the way back hides again";
}

TEST_F(Keys, SkipWhileHiddenRunsTheShowOnOffScreen) {
    auto& w = open();
    w.Form_KeyDown(key::F12, 0);
    // The skip timer turns the slide timer back on after two seconds even while hidden, and the
    // window stays off-screen.
    w.Form_KeyDown(key::Right, 0);
    after(2000);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_FLOAT_EQ(w.form.width(), 100);
}

TEST_F(Keys, ModifiersAreIgnoredAndOtherKeysDoNothing) {
    auto& w = open();
    // Shift and Ctrl do not stop Up from stepping; the other codes with Alt change neither delay
    // nor index and do not end the program.
    w.Form_KeyDown(key::Up, system::modifier::Shift | system::modifier::Ctrl);
    EXPECT_EQ(w.Timer1.interval(), 6100);
    for (const int other : {65, 112, 9, 46, 0}) {
        w.Form_KeyDown(other, system::modifier::Alt);
    }
    EXPECT_EQ(w.Timer1.interval(), 6100);
    EXPECT_EQ(w.slideIndex, 0);
    EXPECT_FALSE(env.programEnd.ended());
}

TEST_F(Keys, EscEndsTheProgram) {
    auto& w = open();
    w.Form_KeyDown(key::Escape, 0);
    EXPECT_TRUE(env.programEnd.ended());
    after(7000);
    EXPECT_EQ(host.folderReads, 0);  // no further tick
}

TEST_F(Keys, EnterShowsPointerAndChooserAndUnloads) {
    auto& w = open();
    w.Form_KeyDown(key::Enter, 0);
    // The pointer turns from -6 to 6, the host is asked once for its chooser and once to unload,
    // and the window ends unloaded and hidden.
    EXPECT_EQ(env.pointer.value(), 6);
    EXPECT_EQ(host.chooserShown, 1);
    EXPECT_EQ(host.unloads, 1);
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.form.visible());
    after(7000);
    EXPECT_EQ(host.folderReads, 0);

    // Keys still on their way to the unloaded show change nothing.
    const auto state = [&] {
        return std::tuple(w.Timer1.interval(), w.Timer1.enabled(), w.paused, w.slideIndex,
                          w.showProgress, w.showFilename, w.lblTimer.caption(),
                          w.lblDuration.visible(), w.form.width(), host.chooserShown, host.unloads,
                          env.pointer.value());
    };
    // The snapshot spans delay, timers, flags, captions, window size and host counters, so any key
    // still acting on the unloaded show would change it.
    const auto before = state();
    for (const int code : {key::Up, key::Down, key::Space, key::Left, key::Right, key::F6, key::F7,
                           key::F8, key::F12, key::Enter, key::Escape}) {
        w.Form_KeyDown(code, 0);
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(env.programEnd.ended());
}

// With no chooser to show, letting go of the window would leave a process with nothing on screen.
TEST_F(Keys, EnterWithNoChooserToShowKeepsTheShowGoing) {
    // A chooser error keeps the window loaded and visible, sets the pointer back to -6 and shows
    // the error as the notice until the next tick.
    host.chooserError = "Cannot open the folder: /nowhere (No such file or directory)";
    picture("a.bmp");
    auto& w = open();
    w.Form_KeyDown(key::Enter, 0);
    EXPECT_EQ(host.chooserShown, 1);
    EXPECT_EQ(host.unloads, 0);
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(w.form.visible());
    EXPECT_EQ(env.pointer.value(), -6);
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_EQ(w.lblTimer.caption(), host.chooserError);
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

TEST_F(Keys, RealKeyPressesReachTheWindow) {
    auto& w = open();
    QWidget* surface = ui::widgetOf(w.form);
    // Real events pass through the widget: Shift does not stop Up, Space pauses, F8 turns the
    // filename on and Return acts as Enter.
    QTest::keyClick(surface, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(w.Timer1.interval(), 6100);
    QTest::keyClick(surface, Qt::Key_Space);
    EXPECT_EQ(w.paused, -1);
    QTest::keyClick(surface, Qt::Key_F8);
    EXPECT_EQ(w.showFilename, -1);
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_EQ(host.chooserShown, 1);
}

TEST_F(Keys, AutoRepeatRepeatsTheCommand) {
    auto& w = open();
    // The last argument marks the event auto-repeated; both sends step the delay, 7000 + 900 + 900
    // = 8800.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(ui::widgetOf(w.form), &press);
    QCoreApplication::sendEvent(ui::widgetOf(w.form), &press);
    EXPECT_EQ(w.Timer1.interval(), 8800);
}

}  // namespace

// The screen is kept on while the show is on screen, running or paused, and let go whenever it
// leaves the screen: hidden (F12, also while a skip runs the show on off-screen), or unloaded.
TEST_F(Keys, ScreenKeptOnWhileTheShowIsOnScreen) {
    // The steps run in order on one window, each from the state the last left; the skip step uses
    // the comma operator to press Right and then let two seconds pass.
    auto& w = open();
    const auto& keeper = env.screenKeeper;
    const struct {
        const char* step;
        std::function<void()> act;
        bool held;
    } steps[] = {
        {"shown", [] {}, true},
        {"paused", [&] { w.Form_KeyDown(key::Space, 0); }, true},
        {"resumed", [&] { w.Form_KeyDown(key::Space, 0); }, true},
        {"hidden", [&] { w.Form_KeyDown(key::F12, 0); }, false},
        {"skip while hidden", [&] { w.Form_KeyDown(key::Right, 0), after(2000); }, false},
        {"restored", [&] { w.Form_KeyDown(key::F12, 0); }, true},
        {"hidden again", [&] { w.Form_KeyDown(key::F12, 0); }, false},
        {"brought back", [&] { w.Form_BroughtBack(); }, true},
        {"unloaded for the chooser", [&] { w.Form_KeyDown(key::Enter, 0); }, false},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(keeper.held, s.held) << s.step;
    }
    EXPECT_EQ(keeper.holds, 3) << "taken once each time the show came on screen";
}
