// Prefetching in the running show: the tick shows the picture decoded ahead when it is still the
// right one, and everything seen on the clock stays as without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "slideshow/frm_main.h"
#include "slideshow/slideshow_fixture.h"
#include "support/recording_loader.h"
#include "support/without_root_rights.h"
#include "system/events.h"
#include "system/keys.h"

using namespace lumora;

namespace {

class SlidePrefetchTest : public testing_support::SlideshowTest {
  protected:
    // The window's worker may still be inside the loader: stop it before the loader goes.
    ~SlidePrefetchTest() override {
        window.reset();
        testing_support::TestPlatform::flushDeletes();
    }
    // Pictures 0..3 in a folder of their own, each told apart by its width.
    void fourPictures(const std::string& folder = "pictures") {
        host.folder = tree.folder(folder);
        for (int i = 0; i < 4; ++i) {
            tree.picture(folder + "/p" + std::to_string(i) + ".jpg", widthOf(i), 48);
        }
    }
    static int widthOf(int index) { return 30 + index; }

    slideshow::FrmMain& openRecorded() {
        window = slideshow::FrmMain::create(
            system::Platform{env.clock, env.pointer, env.screen, loader, env.programEnd}, host,
            1000);
        window->show();
        return *window;
    }
    // The next tick, once the worker is done with what it was given, and its slide finished.
    void nextTick() {
        window->prefetcher.waitIdle();
        loader.clear();
        afterSlide(window->Timer1.interval());
    }
    int shownWidth() const { return window->imgPictures.picture().naturalWidth(); }
    // Loads of picture `index` since the last nextTick(): 0 when the tick used the one decoded
    // ahead.
    int loadsOf(int index) const {
        const std::string name = "/p" + std::to_string(index) + ".jpg";
        int count = 0;
        for (const auto& load : loader.loads()) {
            count += load.path.size() > name.size() &&
                     load.path.compare(load.path.size() - name.size(), name.size(), name) == 0;
        }
        return count;
    }
    // The window's own thread never decodes (its load step asks for the empty first entry).
    std::vector<RecordingLoader::Load> loadsOnTestThread() const {
        std::vector<RecordingLoader::Load> loads;
        for (const auto& load : loader.loads()) {
            if (load.onTestThread && !load.path.empty()) {
                loads.push_back(load);
            }
        }
        return loads;
    }

    RecordingLoader loader;
};

TEST_F(SlidePrefetchTest, TickShowsThePictureDecodedAhead) {
    fourPictures();
    openRecorded();
    after(1000);  // first tick: nothing could be decoded ahead of the scan
    EXPECT_EQ(shownWidth(), widthOf(0));
    for (int i = 1; i < 4; ++i) {
        nextTick();
        EXPECT_EQ(shownWidth(), widthOf(i));
        EXPECT_EQ(loadsOf(i), 0) << "picture " << i;
        EXPECT_TRUE(loadsOnTestThread().empty()) << "picture " << i;
    }
}

TEST_F(SlidePrefetchTest, SkipKeysRetargetTheDecode) {
    struct Case {
        std::vector<int> keys;
        int shown;
    };
    for (const Case& c :
         {Case{{system::key::Right}, 2}, Case{{system::key::Right, system::key::Right}, 3},
          Case{{system::key::Left}, 0}, Case{{system::key::Right, system::key::Left}, 1}}) {
        fourPictures("case" + std::to_string(c.shown) + std::to_string(c.keys.size()));
        openRecorded();
        after(1000);
        window->prefetcher.waitIdle();
        for (int key : c.keys) {
            window->Form_KeyDown(key, 0);
        }
        nextTick();
        EXPECT_EQ(shownWidth(), widthOf(c.shown)) << "case shown " << c.shown;
        EXPECT_EQ(loadsOf(c.shown), 0) << "case shown " << c.shown;
        window->unload();
        window.reset();
        testing_support::TestPlatform::flushDeletes();
    }
}

TEST_F(SlidePrefetchTest, PictureChangedSinceItsDecodeIsLoadedAgain) {
    fourPictures();
    openRecorded();
    after(1000);
    window->prefetcher.waitIdle();
    picture("p1.jpg", 77);  // replaced in place after the worker read it
    nextTick();
    EXPECT_EQ(shownWidth(), 77);
    EXPECT_EQ(loadsOf(1), 1);
    EXPECT_TRUE(loadsOnTestThread().empty());
}

// The file is opened again at the tick: one made unreadable since its decode gives the notice,
// as it would have without decoding ahead.
TEST_F(SlidePrefetchTest, PictureMadeUnreadableSinceItsDecodeGivesTheNotice) {
    fourPictures();
    testing_support::openToNobody(tree.root());
    openRecorded();
    after(1000);
    window->prefetcher.waitIdle();
    const std::string p1 = tree.path("pictures/p1.jpg");
    ASSERT_EQ(chmod(p1.c_str(), 0), 0);
    {
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        nextTick();
        window->prefetcher.waitIdle();  // the worker reads as nobody too
    }
    EXPECT_EQ(window->lblTimer.caption(), p1 + " was unreadable!");
    EXPECT_TRUE(window->imgPictures.picture().empty());
}

// Size, inode and modification time all match after a same-size rewrite whose modification
// time was set back; its change time does not.
TEST_F(SlidePrefetchTest, SameSizeRewriteWithItsTimeSetBackIsLoadedAgain) {
    host.folder = tree.folder("pictures");
    tree.picture("pictures/p0.bmp", 30, 20, Qt::red);
    const std::string p1 = tree.picture("pictures/p1.bmp", 30, 20, Qt::red);
    openRecorded();
    after(1000);
    window->prefetcher.waitIdle();
    struct stat before {};
    ASSERT_EQ(stat(p1.c_str(), &before), 0);
    tree.picture("pictures/p1.bmp", 30, 20, Qt::blue);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, p1.c_str(), times, 0), 0);
    struct stat rewritten {};
    ASSERT_EQ(stat(p1.c_str(), &rewritten), 0);
    ASSERT_EQ(rewritten.st_size, before.st_size);
    ASSERT_EQ(rewritten.st_ino, before.st_ino);
    ASSERT_TRUE(rewritten.st_ctim.tv_sec != before.st_ctim.tv_sec ||
                rewritten.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
        << "the file system kept the change time";
    nextTick();
    EXPECT_EQ(window->imgPictures.picture().image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(SlidePrefetchTest, UnreadablePictureGivesItsNoticeAtItsOwnTick) {
    picture("p0.jpg", 30);
    const std::string bad = tree.file("pictures/p1.jpg", "not a picture");
    openRecorded();
    after(1000);
    window->prefetcher.waitIdle();
    EXPECT_EQ(window->lblTimer.caption(), "Displaying picture: 1");

    nextTick();
    EXPECT_EQ(window->lblTimer.caption(), bad + " was unreadable!");
}

// A picture that takes longer than the slide's patience does not hold up the window: the slide
// finishes when it arrives, and the show goes on from there. A skip key meanwhile moves the show
// on without it; Esc ends the show without it (the picture never appears while the program
// closes).
TEST_F(SlidePrefetchTest, SlowPictureIsShownWhenItArrivesUnlessASkipKeyMovedOn) {
    struct Case {
        const char* name;
        int key;        // pressed while the slide waits; 0 for none
        int waitsFor;   // the picture the slide waits for
        int nextShown;  // what the tick after the arrival shows; -1 when the show ended
    };
    for (const Case& c :
         {Case{"waited", 0, 0, 1}, Case{"skipped", system::key::Right, 0, 1},
          Case{"went back", system::key::Left, 1, 0}, Case{"ended", system::key::Escape, 0, -1}}) {
        fourPictures(c.name);
        openRecorded();
        if (c.waitsFor == 1) {
            afterSlide(1000);
            window->prefetcher.waitIdle();
            tree.picture(std::string(c.name) + "/p1.jpg", widthOf(1),
                         48);  // changed: decoded again
        }
        window->decodePatience = std::chrono::milliseconds(0);
        loader.hold();
        after(1000);
        EXPECT_FALSE(window->imgPictures.visible()) << c.name;
        EXPECT_EQ(window->slideIndex, c.waitsFor) << c.name;
        EXPECT_EQ(window->lblTimer.caption(),
                  "Displaying picture: " + std::to_string(c.waitsFor + 1))
            << c.name;
        if (c.key != 0) {
            window->Form_KeyDown(c.key, 0);
        }
        const int indexAfterKey = window->slideIndex;
        const QImage before = window->imgPictures.picture().image();
        loader.release();
        window->prefetcher.waitIdle();
        system::runPendingEvents();
        if (c.key == system::key::Escape) {
            EXPECT_TRUE(env.programEnd.ended());
            EXPECT_FALSE(window->imgPictures.visible());
        } else if (c.key != 0) {
            EXPECT_EQ(window->imgPictures.picture().image(), before) << c.name;
            EXPECT_EQ(window->slideIndex, indexAfterKey) << c.name;
        } else {
            EXPECT_TRUE(window->imgPictures.visible());
            EXPECT_EQ(shownWidth(), widthOf(0));
            EXPECT_EQ(window->slideIndex, 1);
        }
        if (c.nextShown >= 0) {
            after(1000);
            window->prefetcher.waitIdle();
            system::runPendingEvents();
            EXPECT_TRUE(window->imgPictures.visible()) << c.name;
            EXPECT_EQ(shownWidth(), widthOf(c.nextShown)) << c.name;
        } else {
            EXPECT_EQ(window->slideIndex, c.waitsFor);
        }
        EXPECT_TRUE(loadsOnTestThread().empty()) << c.name;
        window->unload();
        window.reset();
        testing_support::TestPlatform::flushDeletes();
        loader.clear();
    }
}

}  // namespace
