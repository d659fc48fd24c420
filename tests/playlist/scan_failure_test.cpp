// How the scan fails: what it reports and what it leaves in the playlist.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "playlist/list_file.h"
#include "playlist/scan_fixture.h"

using namespace lumora;

namespace {

using lumora_test::ScanTest;
using Names = std::vector<std::string>;

std::string numbered(const char* prefix, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%04d", prefix, i);
    return name;
}

// The walk's table holds 2000 records besides the start folder's: two per level-1 folder and
// one per level-2 folder; and at most 2000 subfolders per folder below the start folder.
struct Capacity {
    int level1;
    int level2;  // all in the first level-1 folder
    int level3;  // all in its first level-2 folder
    bool ok;
};

class ScanCapacityTest : public ScanTest, public testing::WithParamInterface<Capacity> {};

TEST_P(ScanCapacityTest, FailsOnlyWhenTheFolderTableIsFull) {
    const Capacity c = GetParam();
    for (int i = 0; i < c.level1; ++i) {
        tree.folder("P/" + numbered("d", i));
    }
    for (int i = 0; i < c.level2; ++i) {
        tree.folder("P/d0000/" + numbered("e", i));
    }
    for (int i = 0; i < c.level3; ++i) {
        tree.folder("P/d0000/e0000/" + numbered("f", i));
    }
    tree.file("P/a.jpg");
    files.append("kept");

    const base::Result<> result = scan();
    EXPECT_EQ(result.ok(), c.ok) << result.error();
    if (c.ok) {
        EXPECT_EQ(entries(), (Names{"kept", at("a.jpg")}));
    } else {
        EXPECT_NE(result.error().find("full"), std::string::npos) << result.error();
        EXPECT_EQ(entries(), Names{"kept"});
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, ScanCapacityTest,
                         testing::Values(Capacity{1000, 0, 0, true}, Capacity{1001, 0, 0, false},
                                         Capacity{999, 2, 0, true}, Capacity{999, 3, 0, false},
                                         Capacity{1, 1, 2000, true}, Capacity{1, 1, 2001, false}));

TEST_F(ScanTest, MissingStartFolderFailsWhenCollecting) {
    files.append("kept");
    const base::Result<> result = scan();
    EXPECT_FALSE(result.ok());
    // Reported while collecting, so the message names the list file as well.
    EXPECT_NE(result.error().find(start), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(listFile), std::string::npos) << result.error();
    EXPECT_EQ(listText(), start + "/\r\n");
    EXPECT_EQ(entries(), Names{"kept"});
}

// A folder of the list file removed, or replaced by a plain file, once the walk has listed it.
TEST_F(ScanTest, FolderGoneAfterTheWalkStopsTheScanKeepingEarlierEntries) {
    for (const bool plainFileInItsPlace : {false, true}) {
        const std::string top = plainFileInItsPlace ? "Q" : "P";
        start = tree.path(top);
        files = base::StringList();
        tree.file(top + "/a.jpg");
        tree.file(top + "/B/b.jpg");
        tree.file(top + "/C/c.jpg");
        list.onChanged = [&] {
            if (list.path() == start) {
                testing_support::TempTree::removeAll(at("B"));
                if (plainFileInItsPlace) {
                    tree.file(top + "/B");
                }
            }
        };
        const base::Result<> result = scan();
        EXPECT_FALSE(result.ok()) << at("B");
        EXPECT_NE(result.error().find(at("B")), std::string::npos) << result.error();
        EXPECT_EQ(entries(), Names{at("a.jpg")}) << at("B");
    }
}

TEST_F(ScanTest, ListFileThatCannotBeCreatedFails) {
    tree.file("P/a.jpg");
    tree.file("plain");
    for (const std::string& bad : {tree.path("P"), tree.path("plain/TEST.TXT")}) {
        listFile = bad;
        const base::Result<> result = scan();
        EXPECT_FALSE(result.ok()) << bad;
        EXPECT_NE(result.error().find(bad), std::string::npos) << result.error();
        EXPECT_EQ(files.count(), 0);
    }
}

// The list file is opened again to be read back; a FIFO swapped in after the writer checked the
// file must be refused at once, not waited on.
TEST(ListFileReaderTest, RefusesAFifoInPlaceOfTheListFile) {
    testing_support::TempTree tree;
    const std::string path = tree.path("TEST.TXT");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A writer holds it open with a line in it, so that even an open that blocks returns.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "/x/\r\n", 5), 5);
    playlist::Module1::ListFileReader reader;
    const base::Result<> opened = reader.open(path);
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
    ::close(writer);
}

}  // namespace
