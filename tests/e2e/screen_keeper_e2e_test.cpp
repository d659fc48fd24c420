// The real program keeps the screen on through the session bus: the recording stand-in offers
// the four services on a private bus that the program joins, and its record says what is held
// while the show goes through its keys, and after the program has gone.

#include <signal.h>

#include "private_bus.h"
#include "slideshow_fixture.h"

namespace e2e {
namespace {

using P = PictureCollection;

// waitForHeld compares the held list with this one by equality, so its order must match the order
// routesHeld reports.
const QStringList kFourRoutes{"portal", "power", "screensaver", "session"};

class ScreenKept : public Slideshow {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Slideshow::SetUp());
        ASSERT_TRUE(bus_.ok()) << bus_.failure().toStdString();
        standin_ = std::make_unique<bus_testing::BusStandin>(
            bus_, QStringList{"--offer", "screensaver", "--offer", "session", "--offer", "power",
                              "--offer", "portal"});
        ASSERT_TRUE(standin_->ready()) << standin_->errors().toStdString();
        setProgramVariable("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    }

    // Polls up to 5 s for exactly `routes` to be held. On timeout it records a non-fatal failure
    // with what was held and the whole record, and returns false so the caller can assert on it.
    bool waitForHeld(const char* when, const QStringList& routes) {
        const bool reached =
            standin_->waitUntil([&] { return standin_->routesHeld() == routes; }, 5s);
        EXPECT_TRUE(reached) << when << ": held " << standin_->routesHeld().join(", ").toStdString()
                             << "\nrecord:\n"
                             << record();
        return reached;
    }

    // Nothing held is let go, nor anything more taken, for the whole of `period`.
    bool heldThroughout(std::chrono::milliseconds period) {
        const QStringList before = standin_->lines();
        // Any change to the record during `period` counts; the result is true only when the wait
        // runs out with the record unchanged.
        return !standin_->waitUntil([&] { return standin_->lines() != before; }, period);
    }

    qsizetype count(const QString& kind) { return standin_->linesOf(kind).size(); }
    std::string record() { return standin_->lines().join('\n').toStdString(); }

    bus_testing::PrivateBus bus_;
    std::unique_ptr<bus_testing::BusStandin> standin_;
};

TEST_F(ScreenKept, HeldWhileTheShowIsOnScreen) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitFor("the start screen", [&](const QImage& s) { return startScreenShown(s); }));
    ASSERT_NO_FATAL_FAILURE(typeOneSecond());
    // Checked after typing at the start screen, so a hold taken before the show starts shows up
    // here.
    EXPECT_EQ(count("hold"), 0) << "held at the start screen:\n" << record();
    ASSERT_NO_FATAL_FAILURE(pressStart());
    ASSERT_TRUE(waitForHeld("the show", kFourRoutes));

    ASSERT_TRUE(waitFor("the first picture", shows(P::kFitsAsIs), 5s));
    ASSERT_TRUE(input().key("space"));
    EXPECT_TRUE(heldThroughout(1s)) << "paused:\n" << record();
    ASSERT_TRUE(input().key("space"));

    ASSERT_TRUE(input().key("F12"));
    // Hidden by F12, all four routes must be let go; the empty list means nothing held.
    ASSERT_TRUE(waitForHeld("hidden by F12", {}));
    ASSERT_TRUE(input().key("F12"));
    ASSERT_TRUE(waitForHeld("back with F12", kFourRoutes));

    ASSERT_TRUE(input().key("Return"));
    std::optional<QRect> chooser;
    ASSERT_TRUE(waitUntil("the folder chooser", [&] {
        chooser = input().findWindow("Select location of files");
        return chooser.has_value();
    }));
    ASSERT_TRUE(waitForHeld("in the chooser", {}));
    // kOkButton is in the chooser's own coordinates; px scales it, and adding the window's
    // top-left gives a screen point.
    const QPoint ok =
        chooser->topLeft() + QPoint(px(kOkButton.center().x()), px(kOkButton.center().y()));
    ASSERT_TRUE(input().clickAt(ok.x(), ok.y()));
    ASSERT_TRUE(waitForHeld("the new show", kFourRoutes));

    // Ended, the program lets go by leaving the bus.
    const QString client = standin_->linesOf("hold").value(0).section('\t', 3, 3);
    ASSERT_TRUE(input().key("Escape"));
    expectEndsWithinASecond();
    EXPECT_TRUE(standin_->waitUntil([&] { return count("left") == 1; }, 5s)) << record();
    EXPECT_EQ(standin_->linesOf("left").value(0), "left\t" + client);
    EXPECT_TRUE(standin_->routesHeld().isEmpty()) << record();

    // The show came on screen three times (the start, back from F12, and the new show after the
    // chooser), with four routes each time.
    EXPECT_EQ(count("hold"), 3 * 4) << "each route taken once each time the show came on screen";
    EXPECT_EQ(count("stray"), 0) << record();
    const QString errors = QString::fromLocal8Bit(program().process().readAllStandardError());
    EXPECT_FALSE(errors.contains("screen on")) << errors.toStdString();
}

TEST_F(ScreenKept, KilledProgramLeavesTheBusAndItsHoldsGo) {
    ASSERT_NO_FATAL_FAILURE(startOneSecondShow());
    ASSERT_TRUE(waitForHeld("the show", kFourRoutes));
    // SIGKILL gives the program no chance to release anything, so the holds can only go because
    // the bus sees the client leave.
    ASSERT_EQ(::kill(static_cast<pid_t>(program().pid()), SIGKILL), 0);
    ASSERT_TRUE(program().waitForExit(5s));
    EXPECT_TRUE(standin_->waitUntil([&] { return count("left") == 1; }, 5s)) << record();
    EXPECT_TRUE(standin_->routesHeld().isEmpty()) << record();
    EXPECT_EQ(count("release"), 0) << "nothing let go by the program itself";
}

}  // namespace
}  // namespace e2e
