/*
 * Exercises base::FileList: how setPath normalises the folder it is given, which entries it lists
 * and in what order, what a refused folder leaves in place, and the cap on the count it reports
 * while every name is still read.
 */
#include "base/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_tree.h"

using namespace lumora;

namespace {

TEST(FileListTest, NormalisesTrailingSlashes) {
    testing_support::TempTree tree;
    tree.file("pics/a.jpg");
    const std::string pics = tree.path("pics");
    struct Case {
        std::string folder;
        std::string path;
    };
    // Any run of trailing slashes is dropped. The root stays "/", even when it is given as "//".
    const Case cases[] = {
        {pics, pics}, {pics + "/", pics}, {pics + "//", pics}, {"/", "/"}, {"//", "/"}};
    for (const Case& c : cases) {
        base::FileList list;
        const base::Result<> opened = list.setPath(c.folder);
        ASSERT_TRUE(opened.ok()) << c.folder << ": " << opened.error();
        EXPECT_EQ(list.path(), c.path) << c.folder;
    }
}

TEST(FileListTest, ListsPlainVisibleFilesInNameOrder) {
    testing_support::TempTree tree;
    // Only b.jpg and A.jpg are plain, visible entries of the root. The dot file is hidden and
    // c.jpg lies in a subfolder, so neither is listed.
    for (const char* name : {"b.jpg", "A.jpg", ".hidden.jpg", "sub/c.jpg"}) {
        tree.file(name);
    }
    // A FIFO is not a regular file, so it must be left out as well.
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);

    base::FileList list;
    const base::Result<> opened = list.setPath(tree.root());
    ASSERT_TRUE(opened.ok()) << opened.error();
    ASSERT_EQ(list.listCount(), 2);
    EXPECT_EQ(list.list(0), "A.jpg");
    EXPECT_EQ(list.list(1), "b.jpg");
    // Indices outside 0..listCount()-1 read as an empty string rather than failing.
    EXPECT_EQ(list.list(-1), "");
    EXPECT_EQ(list.list(2), "");
}

TEST(FileListTest, RefusedFolderKeepsThePreviousOne) {
    testing_support::TempTree tree;
    tree.file("pics/a.jpg");
    base::FileList list;
    int changes = 0;
    // Counts onChanged calls, so the test can see that only a successful setPath fires it.
    list.onChanged = [&] { ++changes; };
    const base::Result<> opened = list.setPath(tree.path("pics"));
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(changes, 1);

    // The error names the missing path. The list's path, names and change count stay as they were.
    const base::Result<> refused = list.setPath(tree.path("gone"));
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(tree.path("gone")), std::string::npos) << refused.error();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.path(), tree.path("pics"));
    ASSERT_EQ(list.listCount(), 1);
    EXPECT_EQ(list.list(0), "a.jpg");
}

// The control's count stays 16-bit, as the chooser reads it; every name is kept all the same.
TEST(FileListTest, CountStopsAtSixteenBitLimit) {
    testing_support::TempTree tree;
    // Makes 32768 names, one past 32767. Starting at 100000 keeps every name six digits long, so
    // name order matches creation order and index i holds 100000 + i.
    for (int i = 0; i < 32768; ++i) {
        tree.file(std::to_string(100000 + i));
    }
    base::FileList list;
    const base::Result<> opened = list.setPath(tree.root());
    ASSERT_TRUE(opened.ok()) << opened.error();
    // The count stops at 32767, so 32766 ("132766") is the last index that can be read and 32767
    // counts as out of range, yet names() holds all 32768.
    EXPECT_EQ(list.listCount(), 32767);
    EXPECT_EQ(list.list(32766), "132766");
    EXPECT_EQ(list.list(32767), "");
    ASSERT_EQ(list.names().size(), 32768u) << "the scan reads past the control's count";
    EXPECT_EQ(list.names().back(), "132767");
}

}  // namespace
