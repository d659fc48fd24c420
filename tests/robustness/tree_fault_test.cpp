// Faulty folder trees under the slide tick: loops, folders that vanish or cannot be read, a list
// file that cannot be written and a tree too large for the walk's table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "playlist/module1.h"
#include "slideshow/slideshow_fixture.h"
#include "support/crafted_pictures.h"
#include "support/process_probes.h"
#include "support/temp_tree.h"
#include "support/without_root_rights.h"

using namespace lumora;

namespace {

using Names = std::vector<std::string>;

class TreeFault : public testing_support::SlideshowTest {
  protected:
    Names playlist() const {
        Names all;
        for (int i = 0; i < window->files.count(); ++i) {
            all.push_back(window->files.entry(i));
        }
        return all;
    }
    std::string listFileText() const {
        std::ifstream in(host.listFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string at(const std::string& relative) const { return host.folder + "/" + relative; }
    // Deletes a folder after the walk wrote it, once the file pass lists the start folder. The
    // open window's scan runs on a thread of its own with a file list of its own, so the watch
    // goes on that list.
    void removeWhenTheFilePassStarts(const std::string& relative) {
        window->listing.setScan([this, relative](const std::string& folder, base::FileList& File1,
                                                 base::StringList& files,
                                                 const std::string& listFile,
                                                 playlist::Module1::ScanProgress& progress) {
            File1.onChanged = [this, &File1, relative] {
                if (!removed_ && File1.path() == host.folder) {
                    removed_ = true;
                    std::filesystem::remove_all(at(relative));
                }
            };
            return slideshow::PlaylistListing::scanOnDisk(folder, File1, files, listFile, progress);
        });
    }
    bool removed_ = false;  // only ever touched by the scans, one after the other
};

TEST_F(TreeFault, LinkLoopIsWalkedOnlyToTheDepthLimit) {
    picture("top.bmp");
    picture("a/pic.bmp");
    ASSERT_EQ(symlink("..", tree.path("pictures/a/loop").c_str()), 0);
    auto& w = open();
    after(7000);
    EXPECT_EQ(listFileText(), at("") + "\r\n" + at("a/") + "\r\n" + at("a/loop/") + "\r\n" +
                                  at("a/loop/a/") + "\r\n");
    EXPECT_EQ(playlist(), (Names{at("top.bmp"), at("a/pic.bmp"), at("a/loop/top.bmp"),
                                 at("a/loop/a/pic.bmp")}));
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

TEST_F(TreeFault, FolderGoneBeforeTheFilePassGivesANoticeAndTheNextTickRetries) {
    picture("B/b.bmp");
    picture("C/c.bmp");
    auto& w = open();
    removeWhenTheFilePassStarts("B");
    after(7000);
    EXPECT_TRUE(w.lblTimer.visible());
    EXPECT_NE(w.lblTimer.caption().find(at("B")), std::string::npos) << w.lblTimer.caption();
    EXPECT_EQ(w.files.count(), 0);
    EXPECT_EQ(w.slideIndex, 0);

    after(7000);
    EXPECT_EQ(host.folderReads, 2);
    EXPECT_EQ(playlist(), Names{at("C/c.bmp")});
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

// Pictures collected before the failure stay; the show goes on with them and rescans at the end.
TEST_F(TreeFault, FolderGoneAfterSomePicturesWereCollectedKeepsTheShowGoing) {
    picture("top.bmp");
    picture("B/b.bmp");
    picture("C/c.bmp");
    auto& w = open();
    removeWhenTheFilePassStarts("B");
    after(7000);
    EXPECT_NE(w.lblTimer.caption().find(at("B")), std::string::npos) << w.lblTimer.caption();
    EXPECT_EQ(playlist(), Names{at("top.bmp")});
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_FALSE(w.imgPictures.picture().empty());
    after(7000);
    EXPECT_EQ(host.folderReads, 2);
    EXPECT_EQ(playlist(), (Names{at("top.bmp"), at("top.bmp"), at("C/c.bmp")}));
}

// A rescan at the end of a later pass fails after appending: the show starts over all the same.
TEST_F(TreeFault, RescanThatFailsHalfWayStartsTheShowOver) {
    const std::string top = picture("top.bmp");
    const std::string b = picture("B/b.bmp");
    const std::string c = picture("C/c.bmp");
    auto& w = open();
    after(3 * 7000);
    ASSERT_EQ(w.lblTimer.caption(), "Displaying picture: 3");
    removeWhenTheFilePassStarts("B");
    after(7000);
    EXPECT_NE(w.lblTimer.caption().find(at("B")), std::string::npos) << w.lblTimer.caption();
    EXPECT_EQ(playlist(), (Names{top, b, c, top}));
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
    EXPECT_EQ(w.slideIndex, 1);
}

TEST_F(TreeFault, UnreadableFolderIsPassedOver) {
    const std::string a = picture("a.bmp");
    picture("locked/b.bmp");
    picture("locked/inner/c.bmp");
    chmod(at("locked").c_str(), 0);
    testing_support::openToNobody(tree.root());
    testing_support::openToNobody(tree.folder("cache"), true);
    auto& w = open();
    {
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        after(7000);
    }
    chmod(at("locked").c_str(), 0755);
    EXPECT_EQ(playlist(), Names{a});
    EXPECT_EQ(listFileText(), at("") + "\r\n" + at("locked/") + "\r\n");
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

// A list file under a plain file cannot be made, whoever runs the test.
TEST_F(TreeFault, ListFileThatCannotBeWrittenGivesANoticeUntilItCan) {
    picture("a.bmp");
    const std::string plain = tree.file("plain");
    const std::string good = host.listFile;
    host.listFile = plain + "/lumora/TEST.TXT";
    auto& w = open();
    for (int tick = 1; tick <= 2; ++tick) {
        after(7000);
        EXPECT_EQ(host.folderReads, tick);
        EXPECT_TRUE(w.lblTimer.visible());
        EXPECT_NE(w.lblTimer.caption().find(plain), std::string::npos) << w.lblTimer.caption();
        EXPECT_EQ(w.files.count(), 0);
    }
    host.listFile = good;
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

TEST_F(TreeFault, TooManyFoldersFillTheTableAndGiveANotice) {
    testing_support::TempTree big{
        testing_support::TempTree::Storage::Memory};  // a thousand folders are slow to make on a
                                                      // busy disk
    ASSERT_TRUE(big.ok());
    host.folder = big.path("pictures");
    big.file("pictures/a.bmp", crafted::encodedPicture(8, 8, "BMP"));
    for (int i = 0; i <= 1000; ++i) {
        // Built in two steps: "d" + std::to_string(...) trips a false -Wrestrict in GCC 12 at -O3.
        std::string name = "d";
        name += std::to_string(1000 + i);
        std::filesystem::create_directory(at(name));
    }
    auto& w = open();
    after(7000);
    EXPECT_NE(w.lblTimer.caption().find("full"), std::string::npos) << w.lblTimer.caption();
    EXPECT_EQ(w.files.count(), 0);
    after(7000);
    EXPECT_EQ(host.folderReads, 2);
    std::filesystem::remove(at("d2000"));
    after(7000);
    EXPECT_EQ(w.lblTimer.caption(), "Displaying picture: 1");
}

TEST_F(TreeFault, FoldersWithALineBreakAreNotScanned) {
    const std::string a = picture("a.bmp");
    tree.file("pictures/new\nline/b.bmp", "x");
    auto& w = open();
    after(7000);
    EXPECT_EQ(playlist(), Names{a});
    EXPECT_EQ(listFileText(), at("") + "\r\n");

    host.folder = tree.folder("bad\nstart");
    w.slideIndex = w.files.count();  // so that the next tick scans
    after(7000);
    EXPECT_NE(w.lblTimer.caption().find("line break"), std::string::npos) << w.lblTimer.caption();
}

// Scans a one-picture tree whose list file is a FIFO; 0 when the scan failed naming the file.
int scanWithAFifoAsTheListFile() {
    testing_support::TempTree tree{testing_support::TempTree::Storage::Memory};
    tree.file("P/a.jpg", "x");
    const std::string listFile = tree.path("TEST.TXT");
    if (mkfifo(listFile.c_str(), 0600) != 0) {
        return 2;
    }
    base::FileList list;
    base::StringList files;
    const base::Result<> result =
        playlist::Module1::scanFolders(tree.path("P"), list, files, listFile);
    std::fprintf(stderr, "scan %s: %s\n", result.ok() ? "passed" : "failed",
                 result.error().c_str());
    return !result.ok() && result.error().find(listFile) != std::string::npos ? 0 : 1;
}

// With no reader, opening a FIFO for writing waits forever. The scan runs in a child process
// that a watchdog ends if it blocks, so a fault fails this test instead of hanging the suite.
TEST(ListFileFault, FifoInPlaceOfTheListFileGivesANoticeInsteadOfBlocking) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing_support::HangWatchdog watchdog(5);
            std::exit(scanWithAFifoAsTheListFile());
        },
        testing::ExitedWithCode(0), "scan failed: .*TEST.TXT");
}

}  // namespace

// The library's share drops out for longer than a pass (the NAS restarts overnight) and comes
// back: meanwhile the show goes on with its notices, scans at most once a slide and grows
// nothing; once the share is back it shows the pictures again by itself.
TEST_F(TreeFault, ShareThatDropsOutAndComesBackIsShownAgainByItself) {
    picture("a.bmp");
    picture("B/b.bmp");
    auto& w = open();
    after(7000);
    ASSERT_EQ(playlist().size(), 2u);
    ASSERT_FALSE(w.imgPictures.picture().empty());

    const std::string away = tree.path("away");
    std::filesystem::rename(host.folder, away);
    const int readsBefore = host.folderReads;
    constexpr int kSlidesAway = 8;  // four passes of the old playlist and its rescans
    for (int slide = 0; slide < kSlidesAway; ++slide) {
        after(7000);
        EXPECT_TRUE(w.imgPictures.picture().empty()) << slide;
        EXPECT_TRUE(w.lblTimer.visible()) << slide;
    }
    EXPECT_LE(host.folderReads - readsBefore, kSlidesAway) << "at most a scan a slide";
    EXPECT_EQ(playlist().size(), 2u) << "nothing grows while the share is away";

    std::filesystem::rename(away, host.folder);
    int slidesToComeBack = 0;
    while (w.imgPictures.picture().empty() && slidesToComeBack < 4) {
        after(7000);
        ++slidesToComeBack;
    }
    EXPECT_FALSE(w.imgPictures.picture().empty()) << "shown again without a key";
    EXPECT_LE(slidesToComeBack, 3) << "within a pass of the old playlist and its rescan";
}
