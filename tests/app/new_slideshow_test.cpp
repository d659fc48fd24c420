/*
 * Follows Enter in a running slideshow: the show is deleted, the folder chooser shows, and OK in
 * the chooser starts a new show of the chosen folder. The screen keeper is held only while a show
 * runs, and the pointer value flips between -6 and 6 with it. Further cases cover the highlighted
 * subfolder being what OK scans, the chooser's close box ending the program, and a missing picture
 * folder giving a notice instead of a crash.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app_fixture.h"
#include "system/keys.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using NewSlideshow = testing_support::ProgramTest;

TEST_F(NewSlideshow, EnterChooseOkGivesANewShowOfTheChosenFolder) {
    tree.picture("pictora/a.bmp", 40, 30);
    const std::string chosen = tree.folder("pictora/holiday");
    const std::string picture = tree.picture("pictora/holiday/sea.bmp", 40, 30);
    program.start();
    EXPECT_FALSE(env.screenKeeper.held) << "the start screen leaves the screen to the desktop";
    program.startScreen()->Command1.click();
    EXPECT_TRUE(env.screenKeeper.held) << "the show keeps the screen on";
    // The seconds box starts at "0", which gives the 7000 ms default, so this is the first tick.
    after(7000);
    ASSERT_NE(program.chooser(), nullptr);  // made hidden by the first tick
    EXPECT_FALSE(program.chooser()->visible());
    EXPECT_EQ(program.chooser()->selectedFolder(), tree.path("pictora"));
    // The scan of pictora lists a.bmp and holiday/sea.bmp, hence two.
    EXPECT_EQ(program.slideshow()->files.count(), 2);

    QTest::keyClick(ui::widgetOf(program.slideshow()->form), Qt::Key_Return);
    // The show is gone at once, not at the next tick.
    EXPECT_EQ(program.slideshow(), nullptr);
    EXPECT_TRUE(program.chooser()->visible());
    EXPECT_EQ(env.pointer.value(), 6);
    EXPECT_FALSE(env.screenKeeper.held) << "nor does the chooser";
    // Twenty seconds on the clock with no show, then pending deletions are run before the chooser
    // is used.
    after(20000);  // no show runs meanwhile
    testing_support::TestPlatform::flushDeletes();

    const base::Result<> opened = program.chooser()->Dir1.setPath(chosen);
    ASSERT_TRUE(opened.ok()) << opened.error();
    program.chooser()->cmdOk.click();
    EXPECT_FALSE(program.chooser()->visible());
    ASSERT_NE(program.slideshow(), nullptr);
    slideshow::FrmMain& show = *program.slideshow();
    EXPECT_TRUE(show.form.visible());
    EXPECT_EQ(env.pointer.value(), -6);
    EXPECT_TRUE(env.screenKeeper.held) << "the new show takes it again";
    EXPECT_EQ(show.Timer1.interval(), 7000);
    // The new show starts empty; its list fills only on its first tick, 7000 ms later.
    EXPECT_EQ(show.files.count(), 0);
    after(7000);
    ASSERT_EQ(show.files.count(), 1);
    EXPECT_EQ(show.files.entry(0), picture);
    // The caption counts pictures from 1.
    EXPECT_EQ(show.lblTimer.caption(), "Displaying picture: 1");
}

TEST_F(NewSlideshow, HighlightedSubfolderIsTheOneScanned) {
    tree.picture("pictora/a.bmp", 40, 30);
    const std::string picture = tree.picture("pictora/sub/b.bmp", 40, 30);
    program.start();
    program.startScreen()->Command1.click();
    after(7000);
    program.slideshow()->Form_KeyDown(system::key::Enter, 0);
    chooser::FrmLoad& c = *program.chooser();
    // list(0) is the first subfolder listed under the opened folder pictora.
    ASSERT_EQ(c.Dir1.list(0), tree.path("pictora/sub"));
    // The file list shows the last folder of the list file, not the opened one, and a click
    // opens nothing.
    EXPECT_EQ(c.fileList().path(), tree.path("pictora/sub"));
    // Highlighting sub does not open it: the path stays at pictora.
    c.Dir1.setListIndex(0);
    EXPECT_EQ(c.Dir1.path(), tree.path("pictora"));
    EXPECT_EQ(c.fileList().path(), tree.path("pictora/sub"));
    // OK takes the highlighted subfolder, not Dir1.path(), so the new show's first entry is
    // sub/b.bmp and not a.bmp.
    c.cmdOk.click();
    after(7000);
    EXPECT_EQ(program.slideshow()->files.entry(0), picture);
}

TEST_F(NewSlideshow, ClosingTheChooserAfterEnterEndsTheProgram) {
    program.start();
    program.startScreen()->Command1.click();
    program.slideshow()->Form_KeyDown(system::key::Enter, 0);
    ASSERT_TRUE(program.chooser()->visible());
    // After Enter no show exists and the start screen is hidden, so the chooser's close box ends
    // the program.
    ui::widgetOf(program.chooser()->form)->close();
    EXPECT_TRUE(env.programEnd.ended());
}

// Enter opens the chooser at the home folder, or at the root when the home folder is missing too
// (HOME=/nonexistent is common for service accounts).
TEST(MissingPictureFolder, NoticeInsteadOfACrashAndEnterStillOpensTheChooser) {
    // Each case builds its own platform, tree and program.
    for (const bool homeExists : {true, false}) {
        SCOPED_TRACE(homeExists ? "home folder exists" : "home folder missing too");
        testing_support::TestPlatform env;
        testing_support::TempTree tree;
        const std::string missing = tree.path("gone/pictora");
        const std::string home = homeExists ? tree.folder("home") : tree.path("gone/home");
        app::Program program(env.platform(), {missing, home, tree.path("cache/TEST.TXT")});
        program.start();
        program.startScreen()->Command1.click();
        env.clock.advance(7000);
        slideshow::FrmMain& show = *program.slideshow();
        EXPECT_TRUE(show.lblTimer.visible());
        EXPECT_NE(show.lblTimer.caption().find(missing), std::string::npos)
            << show.lblTimer.caption();
        // slideIndex stays 0: no picture was shown.
        EXPECT_EQ(show.slideIndex, 0);
        // Unlike a normal first tick, no chooser is made.
        EXPECT_EQ(program.chooser(), nullptr);
        env.clock.advance(7000);  // tries again, still no crash
        EXPECT_NE(show.lblTimer.caption().find(missing), std::string::npos);

        show.Form_KeyDown(system::key::Enter, 0);
        ASSERT_NE(program.chooser(), nullptr);
        EXPECT_TRUE(program.chooser()->visible());
        // With no home folder the chooser falls back to "/".
        EXPECT_EQ(program.chooser()->selectedFolder(), homeExists ? home : "/");
        EXPECT_EQ(program.slideshow(), nullptr);
    }
}

}  // namespace
