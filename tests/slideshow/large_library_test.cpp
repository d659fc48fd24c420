// A library past the old 16-bit count is shown whole, and a show that runs for months keeps its
// playlist within its bound while new pictures keep coming.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "slideshow_fixture.h"

using namespace lumora;

namespace {

class LargeLibrary : public testing_support::SlideshowTest {
  protected:
    // One slide at a time, each finished, on a show of 1 s slides.
    void slides(int count) {
        for (int i = 0; i < count; ++i) {
            afterSlide(1000);
        }
    }
};

// "f07/p00042.bmp" or "p00042.bmp": numbered so that name order is the number's order.
std::string numbered(int picture, int perFolder, int folders) {
    char name[32];
    if (folders == 1) {
        std::snprintf(name, sizeof name, "p%05d.bmp", picture);
    } else {
        std::snprintf(name, sizeof name, "f%02d/p%05d.bmp", picture / perFolder, picture);
    }
    return name;
}

// The scan judges by name, so every picture but the last is an empty file; the last one loads,
// so its slide shows its caption.
TEST_F(LargeLibrary, EveryPictureIsInThePlaylistInOrderAndTheLastOneIsCounted) {
    constexpr int kPictures = 40000;
    const struct {
        const char* name;
        int folders;
    } layouts[] = {{"one-folder", 1}, {"forty-folders", 40}};
    const testing_support::TempTree library(testing_support::TempTree::Storage::Memory);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const int perFolder = kPictures / layout.folders;
        host.folder = library.folder(layout.name);
        for (int i = 0; i < kPictures - 1; ++i) {
            library.file(std::string(layout.name) + "/" + numbered(i, perFolder, layout.folders),
                         "");
        }
        library.picture(
            std::string(layout.name) + "/" + numbered(kPictures - 1, perFolder, layout.folders), 32,
            24);

        auto& w = open();
        after(7000);
        ASSERT_EQ(w.files.count(), kPictures);
        for (int i = 0; i < kPictures; ++i) {
            const std::string expected = host.folder + "/" + numbered(i, perFolder, layout.folders);
            if (w.files.entry(i) != expected) {
                ADD_FAILURE() << "entry " << i << " is " << w.files.entry(i) << ", not "
                              << expected;
                break;
            }
        }

        w.slideIndex = kPictures - 1;
        afterSlide(7000);
        EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 40000");
        EXPECT_EQ(w.imgPictures.picture().naturalWidth(), 32);
        EXPECT_EQ(w.slideIndex, kPictures);
        window.reset();
        testing_support::TestPlatform::flushDeletes();
    }
}

// Each pass at the end of the playlist appends the tree, until one would carry the playlist past
// its bound: that pass starts it afresh. A pass larger than the bound keeps its first entries.
TEST_F(LargeLibrary, APassThatWouldCrossTheBoundStartsThePlaylistAfresh) {
    const struct {
        const char* name;
        int bound;
        int pictures;
        std::vector<int> countAfterPass;
    } cases[] = {
        {"one short of the bound", 5, 2, {2, 4, 2, 4}},
        {"up to the bound exactly", 6, 2, {2, 4, 6, 2}},
        {"one pass larger than the bound", 2, 3, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.folder = tree.folder(c.name);
        for (int i = 0; i < c.pictures; ++i) {
            tree.picture(std::string(c.name) + "/" + numbered(i, 0, 1), 8, 8);
        }
        auto& w = open(1000);
        w.playlistBound = c.bound;
        std::vector<int> counts;
        const int passesBefore = host.folderReads;
        while (counts.size() < c.countAfterPass.size()) {
            const int reads = host.folderReads;
            slides(1);
            if (host.folderReads != reads) {
                counts.push_back(w.files.count());
                EXPECT_EQ(w.slideIndex, 1) << "the pass starts at its first entry";
            }
            ASSERT_LT(host.folderReads - passesBefore, 10);
        }
        EXPECT_EQ(counts, c.countAfterPass);
        EXPECT_EQ(w.files.entry(0), host.folder + "/" + numbered(0, 0, 1));
        EXPECT_EQ(w.files.entry(1), host.folder + "/" + numbered(1, 0, 1));
        window.reset();
        testing_support::TestPlatform::flushDeletes();
    }
}

TEST_F(LargeLibrary, APictureAddedMeanwhileIsShownAfterThePlaylistStartsAfresh) {
    picture("a.bmp", 8, 8);
    picture("b.bmp", 8, 8);
    auto& w = open(1000);
    w.playlistBound = 5;
    slides(3);  // the first pass (a b), then the second (a b a b) showing a
    ASSERT_EQ(w.files.count(), 4);
    picture("c.bmp", 32, 24);
    slides(4);  // b a b, then the third pass would make 7
    ASSERT_EQ(w.files.count(), 3) << "a b c, the old passes gone";
    EXPECT_EQ(w.files.entry(2), host.folder + "/c.bmp");
    slides(2);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 3");
    EXPECT_EQ(w.imgPictures.picture().naturalWidth(), 32);
}

}  // namespace
