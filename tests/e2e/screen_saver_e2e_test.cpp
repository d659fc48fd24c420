// The X server's own screen saver against the show: set to come on after 3 s without input, as
// `xset s 3 0` sets it, and read back through the MIT-SCREEN-SAVER extension.

#include "poll_until.h"
#include "screen_saver_probe.h"
#include "slideshow_fixture.h"

namespace e2e {
namespace {

using P = PictureCollection;

// Nothing touches the keyboard or the pointer during the holds below: only the program can
// keep the saver off.
TEST_F(Slideshow, ShowKeepsTheXScreenSaverOffAndF12LetsItComeOn) {
    ScreenSaverProbe saver(display());
    ASSERT_TRUE(saver.setTimeout(3));
    const auto cameOn = [&] { return saver.on() == true; };
    const auto stayedOffFor = [&](std::chrono::milliseconds period) {
        return !pollUntil([&] { return saver.on() != false; }, period, 100ms);
    };

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitFor("the start screen", [&](const QImage& s) { return startScreenShown(s); }));
    EXPECT_TRUE(waitUntil("the saver to come on over the start screen", cameOn, 8s))
        << "the control: nothing holds the saver off at the start screen";

    ASSERT_NO_FATAL_FAILURE(startOneSecondShowFromStartScreen());
    ASSERT_TRUE(waitFor("the first picture", shows(P::kFitsAsIs), 5s));
    EXPECT_TRUE(stayedOffFor(7s)) << "the saver came on during the show";
    EXPECT_TRUE(program().running());

    ASSERT_TRUE(input().key("F12"));
    EXPECT_TRUE(waitUntil("the saver to come on with the show hidden", cameOn, 8s));

    ASSERT_TRUE(input().key("F12"));
    ASSERT_TRUE(waitFor(
        "F12 to bring the show back",
        [&](const QImage& s) { return !isPlain(s, s.rect(), kBlack); }, 5s));
    EXPECT_TRUE(stayedOffFor(5s)) << "the show brought back holds the saver off again";

    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
}

}  // namespace
}  // namespace e2e
