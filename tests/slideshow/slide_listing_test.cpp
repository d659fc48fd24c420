// The folder scan at the end of the playlist runs off the window's thread: the slide waits for
// it while the window takes keys, and goes on exactly as before when it ends.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "slideshow_fixture.h"
#include "system/events.h"
#include "system/keys.h"

using namespace lumora;

namespace {

// A scan that reports `found` pictures at once, then holds until released, then scans for real.
// The scan's thread keeps it alive: an abandoned scan may still be waking when the test ends.
class HeldScan : public std::enable_shared_from_this<HeldScan> {
  public:
    slideshow::PlaylistListing::Scan scan(int found) {
        return [self = shared_from_this(), found](
                   const std::string& folder, base::FileList& File1, base::StringList& files,
                   const std::string& listFile, playlist::Module1::ScanProgress& progress) {
            for (int i = 0; i < found; ++i) {
                progress.found();
            }
            std::unique_lock<std::mutex> lock(self->mutex_);
            self->holding_ = true;
            self->changed_.notify_all();
            self->changed_.wait(lock, [&self] { return self->open_; });
            lock.unlock();
            return slideshow::PlaylistListing::scanOnDisk(folder, File1, files, listFile, progress);
        };
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Until the scan has counted its pictures and holds.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return holding_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool open_ = false;
};

class SlideListing : public testing_support::SlideshowTest {
  protected:
    ~SlideListing() override {
        for (auto& scan : held) {
            scan->release();
        }
    }

    // A show of two pictures whose first scan holds; the first tick comes after 1 s.
    slideshow::FrmMain& openHeld(int found = 0) {
        picture("a.bmp");
        picture("b.bmp");
        auto& w = open(1000);
        w.listingPatience = std::chrono::milliseconds(0);
        held.push_back(std::make_shared<HeldScan>());
        w.listing.setScan(held.back()->scan(found));
        return w;
    }
    // Lets the scan end and its end reach the window.
    void releaseScan() {
        held.back()->release();
        window->listing.waitIdle();
        system::runPendingEvents();
    }
    std::string listFileText() const {
        std::ifstream list(host.listFile, std::ios::binary);
        std::stringstream content;
        content << list.rdbuf();
        return content.str();
    }

    // Each show's scan; a scan let go of may still be on its way out.
    std::vector<std::shared_ptr<HeldScan>> held;
};

TEST_F(SlideListing, TheSlideWaitsForTheScanAndGoesOnAsBeforeWhenItEnds) {
    auto& w = openHeld();
    env.clock.advance(1000);
    EXPECT_TRUE(w.state().waitingForListing());
    EXPECT_EQ(w.files.count(), 0);
    EXPECT_TRUE(w.Timer1.enabled()) << "the keys and timers go on";
    env.clock.advance(3000);  // ticks meanwhile return at once
    EXPECT_EQ(host.folderReads, 1);
    releaseScan();
    EXPECT_FALSE(w.state().waitingForListing());
    EXPECT_EQ(w.files.count(), 2);
    EXPECT_EQ(w.slideIndex, 1);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_TRUE(w.imgPictures.visible());
    EXPECT_EQ(host.File1.path(), host.folder) << "the file list is left at the last folder";
    EXPECT_EQ(listFileText(), host.folder + "/\r\n");
    env.clock.advance(1000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 2");
}

TEST_F(SlideListing, AScanThatTakesLongSaysHowManyPicturesItHasFound) {
    auto& w = openHeld(12345);
    env.clock.advance(1000);
    held.back()->waitUntilHeld();
    env.clock.advance(750);
    EXPECT_EQ(w.lblTimer.caption().rfind("Looking", 0), std::string::npos) << "quiet for a second";
    env.clock.advance(250);
    EXPECT_EQ(w.lblTimer.caption(), "Looking for pictures: 12,345 found");
    EXPECT_TRUE(w.lblTimer.visible());
    releaseScan();
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_FALSE(w.listingTimer.enabled());
}

// What each key does while the slide waits for its scan.
TEST_F(SlideListing, KeysDuringTheScan) {
    struct Case {
        const char* name;
        int key;
        bool ended;      // the program ended
        bool unloaded;   // the chooser took the show's place
        int filesAfter;  // the playlist once the scan has ended
        bool hidden;
    };
    for (const Case& c : {
             Case{"Enter abandons the scan for the chooser", system::key::Enter, false, true, 0,
                  false},
             Case{"F12 hides; the scan goes on", system::key::F12, false, false, 2, true},
             Case{"Space pauses; the scan goes on", system::key::Space, false, false, 2, false},
             Case{"Right moves on; the scan starts over at 0", system::key::Right, false, false, 2,
                  false},
             // Last: the program stays ended.
             Case{"Esc ends at once, nothing appended", system::key::Escape, true, false, 0, false},
         }) {
        SCOPED_TRACE(c.name);
        auto& w = openHeld();
        env.clock.advance(1000);
        ASSERT_TRUE(w.state().waitingForListing());
        w.Form_KeyDown(c.key, 0);
        EXPECT_EQ(env.programEnd.ended(), c.ended);
        EXPECT_EQ(host.unloads, c.unloaded ? 1 : 0);
        EXPECT_EQ(w.state().hidden(), c.hidden);
        releaseScan();
        EXPECT_EQ(w.files.count(), c.filesAfter);
        if (c.filesAfter > 0) {
            EXPECT_EQ(w.slideIndex, 1);
            EXPECT_FALSE(w.imgPictures.picture().empty());
        }
        window.reset();
        testing_support::TestPlatform::flushDeletes();
        host.unloads = 0;
    }
}

}  // namespace
