// The prefetcher on its own: one picture held ahead, taken only for the same request and an
// unchanged file, and a decode under way waited for rather than repeated.
#include <gtest/gtest.h>

#include <thread>

#include "support/recording_loader.h"
#include "support/temp_tree.h"
#include "system/picture_prefetcher.h"

namespace {

class PrefetcherTest : public testing::Test {
  protected:
    std::string picture(const std::string& name, int w) { return tree.picture(name, w, 20); }

    testing_support::TempTree tree;
    RecordingLoader loader;
    ui::PicturePrefetcher prefetcher{loader};
};

TEST_F(PrefetcherTest, HoldsOnlyTheLatestRequest) {
    const std::string a = picture("a.jpg", 30);
    const std::string b = picture("b.jpg", 40);
    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    prefetcher.prefetch(b, 100, 100);
    prefetcher.waitIdle();

    EXPECT_FALSE(prefetcher.take(a, 100, 100));
    const std::optional<ui::LoadResult> taken = prefetcher.take(b, 100, 100);
    ASSERT_TRUE(taken && taken->ok);
    EXPECT_EQ(taken->picture.naturalWidth(), 40);
    EXPECT_FALSE(prefetcher.take(b, 100, 100)) << "taken once";
    for (const RecordingLoader::Load& load : loader.loads()) {
        EXPECT_FALSE(load.onTestThread) << load.path;
    }
}

TEST_F(PrefetcherTest, NotTakenForOtherBoundsOrAChangedFile) {
    const std::string a = picture("a.jpg", 30);
    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    EXPECT_FALSE(prefetcher.take(a, 50, 100));

    prefetcher.prefetch(a, 100, 100);
    prefetcher.waitIdle();
    picture("a.jpg", 35);  // rewritten in place after it was decoded
    EXPECT_FALSE(prefetcher.take(a, 100, 100));
}

// A failed decode of a file that was read is not repeated at the slide (a decoder that stalled
// would stall it twice); a file that could not be opened is opened again there.
TEST_F(PrefetcherTest, FailureIsKeptOnlyWhenTheFileWasRead) {
    const std::string broken = tree.file("broken.jpg", "not a picture");
    prefetcher.prefetch(broken, 100, 100);
    prefetcher.waitIdle();
    const std::optional<ui::LoadResult> taken = prefetcher.take(broken, 100, 100);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->ok);

    const std::string missing = tree.path("missing.jpg");
    prefetcher.prefetch(missing, 100, 100);
    prefetcher.waitIdle();
    EXPECT_FALSE(prefetcher.take(missing, 100, 100));
}

TEST_F(PrefetcherTest, TakeWaitsForTheDecodeUnderWay) {
    const std::string a = picture("a.jpg", 30);
    loader.hold();
    prefetcher.prefetch(a, 100, 100);
    loader.waitForLoads(1);  // the worker is inside the loader now
    std::thread releaser([&] { loader.release(); });
    const std::optional<ui::LoadResult> taken = prefetcher.take(a, 100, 100);
    releaser.join();
    ASSERT_TRUE(taken && taken->ok);
    EXPECT_EQ(loader.loads().size(), 1u);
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
    EXPECT_FALSE(prefetcher.take(a, 100, 100));
    EXPECT_TRUE(prefetcher.take(b, 100, 100));
}

}  // namespace
