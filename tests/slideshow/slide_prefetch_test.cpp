// Prefetching in the running show: the tick shows the picture decoded ahead when it is still the
// right one, and everything seen on the clock stays as without it.
#include <gtest/gtest.h>

#include "slideshow/frm_main.h"
#include "slideshow/slideshow_fixture.h"
#include "support/recording_loader.h"
#include "system/keys.h"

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
            ui::Platform{env.clock, env.pointer, env.screen, loader, env.programEnd}, host, 1000);
        window->show();
        return *window;
    }
    // The next tick, once the worker is done with what it was given.
    void nextTick() {
        window->prefetcher.waitIdle();
        loader.clear();
        after(window->Timer1.interval());
    }
    int shownWidth() const { return window->imgPictures.picture().naturalWidth(); }
    std::vector<RecordingLoader::Load> loadsOnTestThread() const {
        std::vector<RecordingLoader::Load> loads;
        for (const auto& load : loader.loads()) {
            if (load.onTestThread) {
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
        EXPECT_TRUE(loadsOnTestThread().empty()) << "picture " << i;
    }
}

TEST_F(SlidePrefetchTest, SkipKeysRetargetTheDecode) {
    struct Case {
        std::vector<int> keys;
        int shown;
    };
    for (const Case& c : {Case{{ui::key::Right}, 2}, Case{{ui::key::Right, ui::key::Right}, 3},
                          Case{{ui::key::Left}, 0}, Case{{ui::key::Right, ui::key::Left}, 1}}) {
        fourPictures("case" + std::to_string(c.shown) + std::to_string(c.keys.size()));
        openRecorded();
        after(1000);
        window->prefetcher.waitIdle();
        for (int key : c.keys) {
            window->Form_KeyDown(key, 0);
        }
        nextTick();
        EXPECT_EQ(shownWidth(), widthOf(c.shown)) << "case shown " << c.shown;
        EXPECT_TRUE(loadsOnTestThread().empty()) << "case shown " << c.shown;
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
    ASSERT_EQ(loadsOnTestThread().size(), 1u);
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

}  // namespace
