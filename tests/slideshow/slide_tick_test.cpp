/*
 * Drives the slideshow window tick by tick on the fixture's manual clock, over a temporary tree of
 * pictures, and checks what the screen shows after each tick. The tests cover the first scan after
 * its delay, the playlist growing again at its end, notices for unreadable pictures and failed
 * scans, label and picture placement in twips, and keys pressed while the first scan is running.
 * Each test opens the window with the fixture's default first delay of 7000 ms and moves on with
 * after(), which also lets any pending folder scan finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "slideshow_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using SlideTick = testing_support::SlideshowTest;

// The first delay is 7000 ms: at 6999 ms nothing has been read, and the last millisecond brings
// the scan and the first slide.
TEST_F(SlideTick, FirstTickScansAfterTheDelayAndShowsEntryZero) {
    picture("a.bmp");
    picture("b.bmp");
    auto& w = open();
    after(6999);
    EXPECT_EQ(host.folderReads, 0);
    after(1);
    EXPECT_EQ(host.folderReads, 1);
    EXPECT_EQ(w.files.count(), 2);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_TRUE(w.lblTimer.visible());
    // A label 3300 twips wide, centred: (19200 - 3300) / 2 = 7950.
    EXPECT_FLOAT_EQ(w.lblTimer.left(), (kScreenW - 3300) / 2);
    EXPECT_FALSE(w.imgPictures.picture().empty());
    EXPECT_TRUE(w.imgPictures.visible());
    // slideIndex already points at the next entry once entry 0 is shown.
    EXPECT_EQ(w.slideIndex, 1);
    // The list file holds the folder that was walked.
    std::ifstream list(host.listFile, std::ios::binary);
    std::stringstream content;
    content << list.rdbuf();
    // The folder is written with a trailing slash and a CRLF line end.
    EXPECT_EQ(content.str(), host.folder + "/\r\n");
}

// Three pictures over nine ticks: ticks 1 to 3 show entries 0 to 2. At the end the tree is scanned
// and appended again, making six entries, so the captions go on 1, 2, 3, 4, 5, 6, and entry 3 is
// entry 0 again.
TEST_F(SlideTick, AtTheEndTheTreeIsAppendedAgainAndTheShowStartsOver) {
    picture("a.bmp");
    picture("b.bmp");
    picture("c.bmp");
    auto& w = open();
    std::vector<std::string> captions;
    for (int tick = 0; tick < 9; ++tick) {
        after(7000);
        // substr(20) drops the 20 characters of "Displaying picture: ", leaving only the number.
        captions.push_back(w.lblTimer.caption().substr(20));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"1", "2", "3", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(w.files.count(), 6);
    EXPECT_EQ(w.files.entry(0), w.files.entry(3));
    EXPECT_EQ(host.folderReads, 2);
}

// With no pictures the index stays at 1 and the picture stays empty; over three ticks the folder
// is read three times.
TEST_F(SlideTick, TreeWithoutPicturesStaysBlackAndRescansEveryOtherTick) {
    tree.file("pictures/notes.txt");
    auto& w = open();
    std::vector<int> indexes;
    for (int tick = 0; tick < 3; ++tick) {
        after(7000);
        indexes.push_back(w.slideIndex);
        EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
        EXPECT_TRUE(w.imgPictures.picture().empty());
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(host.folderReads, 3);
}

// b is deleted after a is shown, so the second tick fails on it.
TEST_F(SlideTick, UnreadablePictureGivesANoticeAndTheNextTickSkipsOne) {
    picture("a.bmp");
    const std::string gone = picture("b.bmp");
    picture("c.bmp");
    picture("d.bmp");
    auto& w = open();
    after(7000);  // shows a
    std::filesystem::remove(gone);
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), gone + " was unreadable!");
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_TRUE(w.imgPictures.picture().empty());
    // Skipping c leaves the index at 3, so the tick after the notice shows d as picture 4.
    EXPECT_EQ(w.slideIndex, 3);  // c is passed over
    // labelTimer is the timer that later takes the notice away.
    EXPECT_TRUE(w.labelTimer.enabled());
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 4");
}

// With showProgress 0 a normal slide shows no label, but a notice still appears and labelTimer
// hides it 1000 ms later.
TEST_F(SlideTick, WithProgressOffTheNoticeGoesAfterOneSecond) {
    picture("a.bmp");
    tree.file("pictures/b.jpg", "not a picture");
    auto& w = open();
    w.showProgress = 0;
    after(7000);
    EXPECT_FALSE(w.lblTimer.visible());
    after(7000);
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_NE(w.lblTimer.caption().find(" was unreadable!"), std::string::npos);
    after(1000);
    EXPECT_FALSE(w.lblTimer.visible());
}

TEST_F(SlideTick, FilenameLabelFollowsItsFlag) {
    const std::string a = picture("a.bmp");
    auto& w = open();
    w.showFilename = -1;
    after(7000);
    EXPECT_EQ(w.lblFilename.caption(), a);
    EXPECT_TRUE(w.lblFilename.visible());
    EXPECT_FLOAT_EQ(w.lblFilename.left(), (kScreenW - w.lblFilename.width()) / 2);
    // 400 twips above the bottom edge: 15360 - 400 = 14960.
    EXPECT_FLOAT_EQ(w.lblFilename.top(), kScreenH - 400);
    w.showFilename = 0;
    after(7000);
    EXPECT_FALSE(w.lblFilename.visible());
}

TEST_F(SlideTick, EstimateIsRefreshedAtEveryTick) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        picture(name);
    }
    auto& w = open();
    w.lblDuration.setVisible(true);
    after(7000);
    // The estimate changes between ticks, so it is computed again on every tick.
    EXPECT_NE(w.lblDuration.caption().find("00:00:22"), std::string::npos);
    after(7000);
    EXPECT_NE(w.lblDuration.caption().find("00:00:14"), std::string::npos);
}

TEST_F(SlideTick, LargePictureIsScaledAndCentred) {
    // 2560 px wide on a 1280 px screen, so it is shown at half size: 512 * 15 / 2 = 3840 twips
    // high, with its top at (15360 - 3840) / 2 = 5760.
    picture("wide.bmp", 2560, 512);  // twice the screen's width
    auto& w = open();
    after(7000);
    EXPECT_TRUE(w.imgPictures.stretch());
    EXPECT_FLOAT_EQ(w.imgPictures.width(), kScreenW);
    EXPECT_FLOAT_EQ(w.imgPictures.height(), 512 * 15 / 2);
    EXPECT_FLOAT_EQ(w.imgPictures.left(), 0);
    EXPECT_FLOAT_EQ(w.imgPictures.top(), (kScreenH - 512 * 15 / 2) / 2);
    // Decoded at the size it is shown, not at full size.
    EXPECT_EQ(w.imgPictures.picture().image().size(), QSize(1280, 256));
    EXPECT_EQ(w.imgPictures.picture().naturalWidth(), 2560);
}

TEST_F(SlideTick, SmallPictureKeepsItsSizeCentred) {
    // 100 x 60 px at 15 twips per pixel is 1500 x 900 twips, so its left is (19200 - 1500) / 2 =
    // 8850 and its top is (15360 - 900) / 2 = 7230.
    picture("small.bmp", 100, 60);
    auto& w = open();
    after(7000);
    EXPECT_FALSE(w.imgPictures.stretch());
    EXPECT_FLOAT_EQ(w.imgPictures.width(), 1500);
    EXPECT_FLOAT_EQ(w.imgPictures.left(), (kScreenW - 1500) / 2);
    EXPECT_FLOAT_EQ(w.imgPictures.top(), (kScreenH - 900) / 2);
}

// Each tick switches stretch off before loading, so a small picture takes its own size again.
TEST_F(SlideTick, SmallPictureAfterAStretchedOneKeepsItsSize) {
    picture("a-wide.bmp", 2560, 512);
    picture("b-small.bmp", 100, 60);
    auto& w = open();
    after(7000);
    ASSERT_TRUE(w.imgPictures.stretch());
    after(7000);
    EXPECT_EQ(w.imgPictures.picture().naturalWidth(), 100);
    EXPECT_FALSE(w.imgPictures.stretch());
    EXPECT_FLOAT_EQ(w.imgPictures.width(), 1500);
    EXPECT_FLOAT_EQ(w.imgPictures.height(), 900);
    EXPECT_FLOAT_EQ(w.imgPictures.left(), (kScreenW - 1500) / 2);
    EXPECT_FLOAT_EQ(w.imgPictures.top(), (kScreenH - 900) / 2);
    // The widget itself is back to 100 x 60 pixels, not the previous stretched size.
    EXPECT_EQ(ui::widgetOf(w.imgPictures)->size(), QSize(100, 60));
}

TEST_F(SlideTick, FittingFailureStretchesOverTheScreenAndWraps) {
    picture("a.bmp");
    picture("b.bmp");
    bool failing = false;  // the load step fits an empty picture first
    // The fourth argument replaces the fitting function; throwing from it stands for any fitting
    // failure.
    auto w = slideshow::FrmMain::create(
        env.platform(), host, slideshow::delay::kDefaultMs,
        [&failing](slideshow::ImageGeometry g, float screenW, float screenH) {
            if (failing) {
                throw std::runtime_error("cannot fit");
            }
            return slideshow::fitToScreen(g, screenW, screenH);
        });
    // Turned on only after create(), so the fit of the empty first picture succeeds and only the
    // tick's fit throws.
    failing = true;
    after(7000);
    EXPECT_FLOAT_EQ(w->imgPictures.left(), 0);
    EXPECT_FLOAT_EQ(w->imgPictures.width(), kScreenW);
    EXPECT_FLOAT_EQ(w->imgPictures.height(), kScreenH);
    EXPECT_TRUE(w->imgPictures.visible());
    EXPECT_EQ(w->slideIndex, 1);
    after(7000);
    // After the second of two pictures, the next index wraps to 0.
    EXPECT_EQ(w->slideIndex, 0);  // wrapped at the end of the list
}

// A folder that does not exist gives a notice naming it and leaves the index at 0; once the folder
// exists, the next tick scans it and shows picture 1.
TEST_F(SlideTick, ScanFailureShowsANoticeAndEveryTickTriesAgain) {
    host.folder = tree.path("vanished");
    auto& w = open();
    after(7000);
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_NE(w.lblTimer.caption().find("vanished"), std::string::npos) << w.lblTimer.caption();
    EXPECT_EQ(w.slideIndex, 0);
    picture("a.bmp");
    host.folder = tree.path("pictures");
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_EQ(w.slideIndex, 1);
}

// The host's reason is shown word for word, and each tick asks for the folder again.
TEST_F(SlideTick, ChooserFailureShowsItsReason) {
    host.folderError = "The picture folder /x/pictora does not exist.";
    auto& w = open();
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), host.folderError);
    after(7000);
    EXPECT_EQ(host.folderReads, 2);
}

// Enter (key 13) is pressed during the folder read and the test drops its window; the chooser
// appears once and the window is gone after the tick.
TEST_F(SlideTick, EnterDuringTheFirstScanStopsTheTick) {
    picture("a.bmp");
    open();
    std::weak_ptr<slideshow::FrmMain> watch = window;
    host.duringRead = [this] {
        window->Form_KeyDown(13, 0);
        window.reset();
    };
    after(7000);
    EXPECT_EQ(host.chooserShown, 1);
    EXPECT_TRUE(watch.expired());
}

// Esc (key 27) during the read ends the program, and the scan's result is never added to the
// playlist.
TEST_F(SlideTick, EscDuringTheFirstScanStopsTheTick) {
    picture("a.bmp");
    auto& w = open();
    host.duringRead = [&] { w.Form_KeyDown(27, 0); };
    after(7000);
    EXPECT_TRUE(env.programEnd.ended());
    EXPECT_EQ(w.files.count(), 0);
}

}  // namespace
