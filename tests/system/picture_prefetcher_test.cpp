// The prefetcher on its own: one picture held ahead, given to the slide only for the same request
// and an unchanged file, else decoded for it then; a decode under way waited for rather than
// repeated, and the slide's wait bounded by its patience.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "support/recording_loader.h"
#include "support/temp_tree.h"
#include "system/picture_prefetcher.h"

using namespace lumora;

namespace {

using namespace std::chrono_literals;

class PrefetcherTest : public testing::Test {
  protected:
    std::string picture(const std::string& name, int w) { return tree.picture(name, w, 20); }
    // The slide's picture, waited for as long as it takes.
    base::Result<system::Picture> forSlide(const std::string& path, int maxWidth = 100) {
        std::optional<base::Result<system::Picture>> got =
            prefetcher.waitFor({path, maxWidth, 100}, 1h);
        EXPECT_TRUE(got) << path;
        return got ? std::move(*got) : base::Result<system::Picture>(system::Picture());
    }
    size_t loads() const { return loader.loads().size(); }

    testing_support::TempTree tree;
    RecordingLoader loader;
    system::PicturePrefetcher prefetcher{loader};
};

TEST_F(PrefetcherTest, HoldsOnlyTheLatestRequestAndDecodesAnyOtherForTheSlide) {
    const std::string a = picture("a.jpg", 30);
    const std::string b = picture("b.jpg", 40);
    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    prefetcher.prefetch(b, 100, 100);
    prefetcher.waitIdle();

    EXPECT_EQ(forSlide(b).value().naturalWidth(), 40);
    EXPECT_EQ(loads(), 2u) << "the one decoded ahead is used";
    EXPECT_EQ(forSlide(b).value().naturalWidth(), 40);
    EXPECT_EQ(loads(), 3u) << "held once";
    EXPECT_EQ(forSlide(a).value().naturalWidth(), 30);
    EXPECT_EQ(loads(), 4u) << "dropped when b was asked for";
    for (const RecordingLoader::Load& load : loader.loads()) {
        EXPECT_FALSE(load.onTestThread) << load.path << ": never on the window's thread";
    }
}

TEST_F(PrefetcherTest, DecodedAgainForOtherBoundsOrAChangedFile) {
    const std::string a = picture("a.jpg", 30);
    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    static_cast<void>(forSlide(a, 50));
    EXPECT_EQ(loads(), 2u);

    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    picture("a.jpg", 35);  // rewritten in place after it was decoded
    EXPECT_EQ(forSlide(a).value().naturalWidth(), 35);
    EXPECT_EQ(loads(), 4u);
}

// A failed decode of a file that was read is not repeated at the slide (a decoder that stalled
// would stall it twice); a file that could not be opened is opened again there.
TEST_F(PrefetcherTest, FailureIsKeptOnlyWhenTheFileWasRead) {
    const std::string broken = tree.file("broken.jpg", "not a picture");
    prefetcher.prefetch(broken, 100, 100);
    prefetcher.waitIdle();
    EXPECT_FALSE(forSlide(broken).ok());
    EXPECT_EQ(loads(), 1u);

    const std::string missing = tree.path("missing.jpg");
    prefetcher.prefetch(missing, 100, 100);
    prefetcher.waitIdle();
    picture("missing.jpg", 30);  // there by the slide
    EXPECT_TRUE(forSlide(missing).ok());
    EXPECT_EQ(loads(), 2u);
}

TEST_F(PrefetcherTest, SlideWaitsForTheDecodeUnderWay) {
    const std::string a = picture("a.jpg", 30);
    loader.hold();
    prefetcher.prefetch(a, 100, 100);
    loader.waitForLoads(1);  // the worker is inside the loader now
    std::thread releaser([&] { loader.release(); });
    EXPECT_TRUE(forSlide(a).ok());
    releaser.join();
    EXPECT_EQ(loads(), 1u);
}

// The slide's wait ends with its patience; the decode goes on, and the finished callback says
// when the slide can have it.
TEST_F(PrefetcherTest, SlideGivesUpWaitingAfterItsPatienceAndIsToldWhenItIsDone) {
    const std::string a = picture("a.jpg", 30);
    std::atomic<int> finished{0};
    prefetcher.onFinished([&] { ++finished; });
    loader.hold();
    EXPECT_FALSE(prefetcher.waitFor({a, 100, 100}, 0ms));
    loader.waitForLoads(1);
    EXPECT_FALSE(prefetcher.takeIfReady({a, 100, 100})) << "still the same decode";
    EXPECT_EQ(finished, 0);

    loader.release();
    prefetcher.waitIdle();
    EXPECT_EQ(finished, 1);
    const std::optional<base::Result<system::Picture>> got = prefetcher.takeIfReady({a, 100, 100});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value().naturalWidth(), 30);
    EXPECT_EQ(loads(), 1u);
}

TEST_F(PrefetcherTest, ResultOfARetargetedOrCancelledDecodeIsDropped) {
    const std::string a = picture("a.jpg", 30);
    const std::string b = picture("b.jpg", 40);
    loader.hold();
    prefetcher.prefetch(a, 100, 100);
    loader.waitForLoads(1);
    prefetcher.cancel();
    prefetcher.prefetch(b, 100, 100);  // queued behind the decode of a
    loader.release();
    prefetcher.waitIdle();
    EXPECT_TRUE(forSlide(b).ok());
    EXPECT_EQ(loads(), 2u);
    static_cast<void>(forSlide(a));
    EXPECT_EQ(loads(), 3u) << "a's first result was dropped";
}

// A decoder that hangs until its decode is abandoned. Its own deadline, far off, only turns a
// prefetcher that never abandons into a failure instead of a test that hangs. A closed gate holds
// a decode before it says how it can be cut short.
class HangingLoader : public system::PictureLoader {
  protected:
    base::Result<system::Picture> decodeOpenFile(int, int, int,
                                                 system::DecodeAbandon& abandon) override {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return gateOpen_; });
        lock.unlock();
        bool cut = false;
        const bool registered = abandon.whileDecoding([&] {
            std::lock_guard cutLock(mutex_);
            cut = true;
            changed_.notify_all();
        });
        lock.lock();
        const bool abandoned =
            !registered || changed_.wait_for(lock, kOwnDeadline, [&] { return cut; });
        endedAbandoned_.push_back(abandoned);
        changed_.notify_all();
        lock.unlock();
        abandon.doneDecoding();
        return base::Failure{"hung"};
    }

  public:
    void setGate(bool open) {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = open;
        }
        changed_.notify_all();
    }
    bool waitForStarts(int count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kOwnDeadline, [&] { return started_ >= count; });
    }
    // Whether the first decode was abandoned, once it has ended.
    bool firstAbandoned() const {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 2 * kOwnDeadline, [&] { return !endedAbandoned_.empty(); });
        return !endedAbandoned_.empty() && endedAbandoned_.front();
    }

  private:
    static constexpr std::chrono::seconds kOwnDeadline{10};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int started_ = 0;
    mutable std::vector<bool> endedAbandoned_;
    bool gateOpen_ = true;
};

// A decode no longer wanted is abandoned rather than waited for: destroying the prefetcher
// returns while its decode hangs, and another picture frees the worker for the next decode, also
// when the abandon comes before the loader could say how to cut its decode short. Asked for
// again, the picture is decoded anew, never taken from the abandoned decode.
TEST(PrefetcherAbandon, DecodeNoLongerWantedIsAbandoned) {
    using Prefetcher = std::optional<system::PicturePrefetcher>;
    const testing_support::TempTree tree;
    const std::string a = tree.file("a.jpg");
    const std::string b = tree.file("b.jpg");
    const auto askAgain = [&](Prefetcher& p) {
        p->cancel();
        p->prefetch(a, 100, 100);
    };
    struct Case {
        const char* name;
        std::function<void(Prefetcher&)> drop;
        bool beforeTheLoaderIsReady = false;
    };
    const Case cases[] = {
        {"destroyed", [](Prefetcher& p) { p.reset(); }},
        {"another picture ahead", [&](Prefetcher& p) { p->prefetch(b, 100, 100); }},
        {"another picture for the slide",
         [&](Prefetcher& p) {
             EXPECT_FALSE(p->waitFor({b, 100, 100}, 0ms));
         }},
        {"cancelled, then asked for again", askAgain},
        {"cancelled, then asked for again, before the loader is ready", askAgain, true},
    };
    for (const Case& c : cases) {
        HangingLoader loader;
        Prefetcher prefetcher(std::in_place, loader);
        loader.setGate(!c.beforeTheLoaderIsReady);
        prefetcher->prefetch(a, 100, 100);
        ASSERT_TRUE(loader.waitForStarts(1));
        c.drop(prefetcher);
        loader.setGate(true);
        EXPECT_TRUE(loader.firstAbandoned()) << c.name;
        if (prefetcher) {
            EXPECT_TRUE(loader.waitForStarts(2)) << c.name << ": the next decode starts";
            EXPECT_FALSE(prefetcher->takeIfReady({a, 100, 100})) << c.name;
        }
    }
}

}  // namespace
