// The whole program on a decoder that hangs, its first slide waiting for that decode: tearing the
// show down never waits for it. Enter and Ok give the new show its first picture at its first
// tick, and Esc or the chooser's close box ends the program at once; the hanging worker is ended,
// and an abandoned decode is no fault. Bounded by the test's deadline, which never passes by
// itself.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/program.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "system/keys.h"
#include "ui/widget_access.h"
#include "worker_fixture.h"

using namespace lumora;

namespace {

using namespace std::chrono_literals;

struct HangingShow {
    explicit HangingShow(const testing_support::TempTree& tree) {
        program.emplace(
            system::Platform{env.clock, env.pointer, env.screen, loader, env.programEnd},
            app::Folders{tree.path("pictures"), tree.path("home"), tree.path("list")});
        env.programEnd.onEnd([this] { loader.endAll(); });  // as the program does before it exits
        program->start();
        program->startScreen()->Command1.click();
        show().decodePatience = 0ms;
        show().listingPatience = 1h;  // the scan ends within the first tick
        const std::vector<pid_t> idle = loader.idleWorkers();
        hanging = idle.empty() ? -1 : idle.front();
        env.clock.advance(slideshow::delay::kDefaultMs);
        deadline.waitForAWait();
    }
    slideshow::FrmMain& show() const { return *program->slideshow(); }

    TestDeadline deadline;
    decoder::WorkerLoader loader{testing_support::misbehavingWorker(deadline)};
    testing_support::TestPlatform env;
    std::optional<app::Program> program;
    pid_t hanging = -1;  // the worker of the first slide's decode
};

class ShowOnHangingWorkerTest : public testing::Test {
  protected:
    ShowOnHangingWorkerTest() { tree.file("pictures/hang.jpg", "HANG"); }
    testing_support::TempTree tree;
};

TEST_F(ShowOnHangingWorkerTest, EnterAndOkGiveTheNewShowItsFirstPictureAtItsFirstTick) {
    const std::string chosen = tree.folder("holiday");
    tree.picture("holiday/sea.bmp", 40, 30);
    HangingShow s(tree);
    ASSERT_FALSE(s.show().imgPictures.visible()) << "the slide waits for its picture";

    {
        HeldAtMost held(s.deadline, 1s);
        s.show().Form_KeyDown(system::key::Enter, 0);
        EXPECT_TRUE(held.over()) << "Enter waited on the hanging decode";
    }
    ASSERT_EQ(s.program->slideshow(), nullptr);
    chooser::FrmLoad& chooser = *s.program->chooser();
    ASSERT_TRUE(chooser.visible());
    EXPECT_TRUE(testing_support::processGone(s.hanging));
    testing_support::TestPlatform::flushDeletes();

    ASSERT_TRUE(chooser.Dir1.setPath(chosen).ok());
    const int started = s.loader.started();
    chooser.cmdOk.click();
    slideshow::FrmMain& show = s.show();
    {
        show.decodePatience = 1h;  // the first tick waits for its picture, however long
        show.listingPatience = 1h;
        HeldAtMost held(s.deadline, 20s);
        s.env.clock.advance(slideshow::delay::kDefaultMs);
        EXPECT_TRUE(held.over()) << "the new show waited on the old decode";
    }
    EXPECT_TRUE(show.imgPictures.visible());
    EXPECT_EQ(show.imgPictures.picture().naturalWidth(), 40);
    EXPECT_EQ(show.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_EQ(s.loader.started(), started + 1) << "a new worker";
    EXPECT_EQ(s.loader.faults(), decoder::FaultCounts{}) << "an abandoned decode";
}

TEST_F(ShowOnHangingWorkerTest, EscOrClosingTheChooserEndsTheProgramAtOnce) {
    struct Case {
        const char* name;
        std::function<void(HangingShow&)> end;
    };
    const Case cases[] = {
        {"Esc", [](HangingShow& s) { s.show().Form_KeyDown(system::key::Escape, 0); }},
        {"Enter, then the chooser's close box",
         [](HangingShow& s) {
             s.show().Form_KeyDown(system::key::Enter, 0);
             ui::widgetOf(s.program->chooser()->form)->close();
         }},
    };
    for (const Case& c : cases) {
        HangingShow s(tree);
        ASSERT_FALSE(s.show().imgPictures.visible()) << c.name << ": the slide waits";
        HeldAtMost held(s.deadline, 1s);
        c.end(s);
        EXPECT_TRUE(s.env.programEnd.ended()) << c.name;
        s.program.reset();  // what is left of the windows goes too
        EXPECT_TRUE(held.over()) << c.name << " waited on the hanging decode";
        EXPECT_TRUE(testing_support::processGone(s.hanging)) << c.name;
    }
}

}  // namespace
