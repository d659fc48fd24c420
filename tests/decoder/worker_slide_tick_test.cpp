// A decoder worker that crashes, hangs or outgrows its memory, seen through the real slide tick
// on the manual clock: that picture gets the unreadable notice and the double advance, its worker
// is ended, and the next tick shows the next picture from a new worker. The same holds when the
// fault happens while the picture is decoded ahead, and the fault is not met twice.
#include <gtest/gtest.h>

#include "slideshow/frm_main.h"
#include "slideshow/slideshow_fixture.h"
#include "system/events.h"
#include "system/keys.h"
#include "worker_fixture.h"

using namespace lumora;

namespace {

using namespace std::chrono_literals;

class WorkerSlideTickTest : public testing_support::SlideshowTest {
  protected:
    ~WorkerSlideTickTest() override {
        window.reset();  // its prefetcher may still be inside the loader
        testing_support::TestPlatform::flushDeletes();
    }
    slideshow::FrmMain& openOnWorkers() {
        window = slideshow::FrmMain::create(
            system::Platform{env.clock, env.pointer, env.screen, loader, env.programEnd}, host,
            1000);
        window->show();
        return *window;
    }
    // Pictures p0..p4 in a folder of their own, told apart by width; `bad` holds `content`.
    std::string fivePictures(const std::string& folder, int bad, const std::string& content) {
        host.folder = tree.folder(folder);
        std::string badPath;
        for (int i = 0; i < 5; ++i) {
            const std::string name = folder + "/p" + std::to_string(i) + ".jpg";
            if (i == bad) {
                badPath = tree.file(name, content);
            } else {
                tree.picture(name, widthOf(i), 20);
            }
        }
        return badPath;
    }
    static int widthOf(int index) { return 30 + index; }
    int shownWidth() const { return window->imgPictures.picture().naturalWidth(); }
    void nextTick() {
        window->prefetcher.waitIdle();
        afterSlide(1000);
    }

    TestDeadline deadline;
    decoder::WorkerLoader loader{testing_support::misbehavingWorker(deadline)};
};

TEST_F(WorkerSlideTickTest, FaultyDecodeGivesTheNoticeAndTheNextTickWorks) {
    struct Case {
        const char* content;
        int decoder::FaultCounts::*count;
        bool hangs;
    };
    const Case cases[] = {{"CRASH", &decoder::FaultCounts::died, false},
                          {"HANG", &decoder::FaultCounts::deadline, true},
                          {"ALLOC", &decoder::FaultCounts::memoryCap, false}};
    for (const Case& c : cases) {
        // Position 0 is loaded by the tick itself; position 1 is decoded ahead.
        for (int bad : {0, 1}) {
            const std::string label = c.content + std::to_string(bad);
            const std::string badPath = fivePictures(label, bad, c.content);
            const decoder::FaultCounts before = loader.faults();
            openOnWorkers();  // starts the worker that every decode below goes to first
            const std::vector<pid_t> workers = loader.idleWorkers();
            ASSERT_EQ(workers.size(), 1u) << label;
            if (bad == 1) {
                afterSlide(1000);
                ASSERT_EQ(shownWidth(), widthOf(0)) << label;
            }
            if (c.hangs) {
                deadline.passDeadline();
            }

            if (bad == 1) {
                window->prefetcher.waitIdle();  // the fault happens here, ahead of the tick
            }
            afterSlide(1000);  // at position 0 the fault happens here, however long it takes
            EXPECT_EQ(window->lblTimer.caption(), badPath + " was unreadable!") << label;
            EXPECT_TRUE(window->lblTimer.visible()) << label;
            EXPECT_TRUE(window->imgPictures.picture().empty()) << label;
            EXPECT_EQ(window->slideIndex, bad + 2) << label << ": the double advance";
            EXPECT_EQ(loader.faults().*c.count, before.*c.count + 1) << label << ": once";
            EXPECT_TRUE(testing_support::processGone(workers.front())) << label;

            nextTick();
            EXPECT_EQ(shownWidth(), widthOf(bad + 2)) << label << ": the next tick works";
            EXPECT_EQ(window->lblTimer.caption(), "Displaying picture: " + std::to_string(bad + 3))
                << label;

            window->unload();
            window.reset();
            testing_support::TestPlatform::flushDeletes();
        }
    }
}

// A hanging decoder no longer holds up the window until its deadline: the tick returns with the
// captions written and the picture hidden, a tick meanwhile starts no second decode, and the
// slide gets its notice and the double advance when the deadline ends the worker.
TEST_F(WorkerSlideTickTest, HangingDecodeLeavesTheWindowFreeUntilItsDeadline) {
    const std::string badPath = fivePictures("pending", 0, "HANG");
    openOnWorkers();
    window->decodePatience = std::chrono::milliseconds(0);
    const int started = loader.started();
    after(1000);  // back while the worker hangs
    EXPECT_EQ(window->slideIndex, 0);
    EXPECT_EQ(window->lblTimer.caption(), "Displaying picture: 1");
    EXPECT_FALSE(window->imgPictures.visible());
    after(1000);
    EXPECT_EQ(window->slideIndex, 0);
    EXPECT_EQ(loader.started(), started) << "the same decode is waited for";

    deadline.passDeadline();
    window->prefetcher.waitIdle();
    system::runPendingEvents();
    EXPECT_EQ(window->lblTimer.caption(), badPath + " was unreadable!");
    EXPECT_EQ(window->slideIndex, 2);
    EXPECT_EQ(loader.faults().deadline, 1);
    nextTick();
    EXPECT_EQ(shownWidth(), widthOf(2));
}

// Left or Right while the slide waits on a hanging decoder acts at once: that decode is abandoned,
// its worker ended without a fault or a notice, and the next tick shows the picture the key chose,
// decoded by a new worker. Bounded far below the worker's deadline, which never passes by itself.
TEST_F(WorkerSlideTickTest, SkipKeyWhileTheSlideWaitsAbandonsTheHangingDecode) {
    struct Case {
        const char* key;
        int code;
        int shown;
    };
    for (const Case& c :
         {Case{"Left", system::key::Left, 0}, Case{"Right", system::key::Right, 2}}) {
        fivePictures(c.key, 1, "HANG");
        openOnWorkers();
        const std::vector<pid_t> workers = loader.idleWorkers();
        ASSERT_EQ(workers.size(), 1u) << c.key;
        // The first slide waits for its picture as the window does, and then has the hanging
        // picture decoded ahead: waiting for the prefetcher to be idle could wait on it.
        after(1000);
        ASSERT_EQ(shownWidth(), widthOf(0)) << c.key;
        window->decodePatience = 0ms;
        after(1000);  // the slide of p1 waits on the decode that hangs
        deadline.waitForAWait();
        ASSERT_FALSE(window->imgPictures.visible()) << c.key;
        ASSERT_EQ(window->slideIndex, 1) << c.key;
        const int started = loader.started();

        {
            HeldAtMost held(deadline, 5s);
            window->Form_KeyDown(c.code, 0);
            window->prefetcher.waitIdle();  // the chosen picture, decoded ahead
            EXPECT_TRUE(held.over()) << c.key << " waited on the hanging decode";
        }
        EXPECT_TRUE(testing_support::processGone(workers.front())) << c.key;
        afterSlide(1000);  // with no patience even the look at its file may come after the tick
        EXPECT_EQ(shownWidth(), widthOf(c.shown)) << c.key;
        EXPECT_EQ(window->lblTimer.caption(), "Displaying picture: " + std::to_string(c.shown + 1))
            << c.key << ": no notice";
        EXPECT_EQ(loader.started(), started + 1) << c.key << ": a new worker";
        EXPECT_EQ(loader.faults(), decoder::FaultCounts{}) << c.key << ": an abandoned decode";

        window->unload();
        window.reset();
        testing_support::TestPlatform::flushDeletes();
    }
}

}  // namespace
