// The prefetcher on its own: one picture held ahead, given to the slide only for the same request
// and an unchanged file, else decoded for it then; a decode under way waited for rather than
// repeated, and the slide's wait bounded by its patience.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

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

    // Replaced while its decode ahead still reads the file it opened: what counts is the file
    // that was decoded, not the one found once the decode is done.
    loader.hold();
    prefetcher.prefetch(a, 100, 100);
    loader.waitForLoads(5);
    ASSERT_EQ(std::rename(picture("a-new.jpg", 40).c_str(), a.c_str()), 0);
    loader.release();
    prefetcher.waitIdle();
    EXPECT_EQ(forSlide(a).value().naturalWidth(), 40);
    EXPECT_EQ(loads(), 6u);

    // The same with its slide asking while that decode ahead still reads the file it opened:
    // the file is looked at once the decode is done, and decoded again.
    loader.hold();
    prefetcher.prefetch(a, 100, 100);
    loader.waitForLoads(7);
    ASSERT_EQ(std::rename(picture("a-newer.jpg", 45).c_str(), a.c_str()), 0);
    const system::PicturePrefetcher::Request slide{a, 100, 100};
    EXPECT_FALSE(prefetcher.takeIfReady(slide).has_value());
    loader.release();
    prefetcher.waitIdle();
    const auto taken = prefetcher.takeIfReady(slide);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->value().naturalWidth(), 45);
    EXPECT_EQ(loads(), 8u);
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
    loader.waitForLoads(1);            // the worker is inside the loader now
    prefetcher.prefetch(a, 100, 100);  // asked for again ahead: the same decode goes on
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

// A decoder that hangs until its decode is abandoned. The abandon comes within the call that
// drops the job, so whether it came is known when that call returns, without a wait. A closed
// gate holds a decode before it says how it can be cut short. Its own deadline, far off, only
// ends a decode nobody ends (a prefetcher destroyed without abandoning it).
class HangingLoader : public system::PictureLoader {
  protected:
    base::Result<system::Picture> decodeOpenFile(int, int, int,
                                                 system::DecodeAbandon& abandon) override {
        std::unique_lock lock(mutex_);
        const std::size_t index = decodes_.size();
        decodes_.emplace_back();
        changed_.notify_all();
        changed_.wait(lock, [&] { return gateOpen_; });
        lock.unlock();
        const bool registered = abandon.whileDecoding([this, index] {
            std::lock_guard cutLock(mutex_);
            decodes_[index].cut = true;
            changed_.notify_all();
        });
        lock.lock();
        decodes_[index].refused = !registered;
        decodes_[index].ready = true;
        changed_.notify_all();
        changed_.wait_for(lock, kOwnDeadline,
                          [&] { return !registered || decodes_[index].cut || hangsEnded_; });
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
    bool waitForStarts(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kOwnDeadline, [&] { return decodes_.size() >= count; });
    }
    // Until the first decode has said how it can be cut short (or learnt that it was abandoned).
    bool waitUntilFirstIsReady() const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kOwnDeadline,
                                 [&] { return !decodes_.empty() && decodes_.front().ready; });
    }
    // Whether the first decode was abandoned, once it is ready: no wait on the abandon itself.
    bool firstAbandoned() const {
        if (!waitUntilFirstIsReady()) {
            return false;
        }
        std::lock_guard lock(mutex_);
        return decodes_.front().refused || decodes_.front().cut;
    }
    // Lets every hanging decode return, abandoned or not.
    void endHangs() {
        {
            std::lock_guard lock(mutex_);
            hangsEnded_ = true;
        }
        changed_.notify_all();
    }

  private:
    struct Decode {
        bool ready = false;    // past the gate and whileDecoding()
        bool refused = false;  // abandoned before it could say how to cut it short
        bool cut = false;
    };
    static constexpr std::chrono::seconds kOwnDeadline{10};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Decode> decodes_;
    bool gateOpen_ = true;
    bool hangsEnded_ = false;
};

// A decode no longer wanted is abandoned rather than waited for, within the call that drops it:
// another picture frees the worker for the next decode, also when the abandon comes before the
// loader could say how to cut its decode short, and destroying the prefetcher returns while its
// decode hangs. Asked for again, the picture is decoded anew, never taken from the abandoned
// decode.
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
    // Destroyed last: a prefetcher that never abandons keeps its destructor until the loader's
    // own deadline, where the other cases fail at once.
    const Case cases[] = {
        {"another picture ahead", [&](Prefetcher& p) { p->prefetch(b, 100, 100); }},
        {"another picture for the slide",
         [&](Prefetcher& p) {
             EXPECT_FALSE(p->waitFor({b, 100, 100}, 0ms));
         }},
        {"cancelled, then asked for again", askAgain},
        {"cancelled, then asked for again, before the loader is ready", askAgain, true},
        {"destroyed", [](Prefetcher& p) { p.reset(); }},
    };
    for (const Case& c : cases) {
        HangingLoader loader;
        Prefetcher prefetcher(std::in_place, loader);
        loader.setGate(!c.beforeTheLoaderIsReady);
        prefetcher->prefetch(a, 100, 100);
        ASSERT_TRUE(c.beforeTheLoaderIsReady ? loader.waitForStarts(1)
                                             : loader.waitUntilFirstIsReady());
        c.drop(prefetcher);
        loader.setGate(true);
        if (!loader.firstAbandoned()) {
            loader.endHangs();  // what follows would only wait on the hang
            FAIL() << c.name << ": the decode no longer wanted was not abandoned";
        }
        if (prefetcher) {
            EXPECT_TRUE(loader.waitForStarts(2)) << c.name << ": the next decode starts";
            EXPECT_FALSE(prefetcher->takeIfReady({a, 100, 100})) << c.name;
        }
    }
}

}  // namespace
