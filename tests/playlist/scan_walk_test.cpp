// Which folders the scan visits, in which order, and how it writes them to the list file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "playlist/folder_walk.h"
#include "playlist/scan_fixture.h"
#include "support/without_root_rights.h"

using namespace lumora;

namespace {

using lumora_test::ScanTest;
using Names = std::vector<std::string>;

// The list file holds the start folder, then all level-1 folders, then for each level-1 folder its
// children followed by their children: A, B, A/A1, A/A2, A/A1/X, B/B1. Y at level 4 is never
// written, and four.jpg inside it is never collected.
TEST_F(ScanTest, WritesThreeLevelsInWalkOrder) {
    for (const char* folder : {"A/A1/X/Y", "A/A2", "B/B1"}) {
        tree.folder("P/" + std::string(folder));
    }
    tree.file("P/A/A1/X/three.jpg");
    tree.file("P/A/A1/X/Y/four.jpg");

    const base::Result<> result = scan();
    ASSERT_TRUE(result.ok()) << result.error();
    const std::string p = start + "/";
    EXPECT_EQ(listText(), p + "\r\n" + p + "A/\r\n" + p + "B/\r\n" + p + "A/A1/\r\n" + p +
                              "A/A2/\r\n" + p + "A/A1/X/\r\n" + p + "B/B1/\r\n");
    EXPECT_EQ(entries(), Names{at("A/A1/X/three.jpg")});
}

TEST_F(ScanTest, StartFolderWithOrWithoutSlashScansAlike) {
    tree.file("P/a.jpg");
    tree.file("P/sub/b.jpg");
    ASSERT_TRUE(scan(start).ok());
    const std::string withoutSlash = listText();
    // A second scan rewrites the list file rather than extending it, while the playlist keeps
    // growing, hence four entries.
    ASSERT_TRUE(scan(start + "/").ok());
    EXPECT_EQ(listText(), withoutSlash);
    // The start folder's own line ends in a slash and CRLF whichever form was given.
    EXPECT_EQ(withoutSlash.substr(0, start.size() + 3), start + "/\r\n");
    EXPECT_EQ(entries(), (Names{at("a.jpg"), at("sub/b.jpg"), at("a.jpg"), at("sub/b.jpg")}));
}

TEST_F(ScanTest, OrdersByNameInAFolderAndByListFileAcrossFolders) {
    for (const char* name : {"b.jpg", "C.jpg", "a.jpg", "A.jpg", "_x.jpg", "b/1.jpg", "A/2.jpg",
                             "A/z/3.jpg", "b/y/4.jpg"}) {
        tree.file("P/" + std::string(name));
    }
    const base::Result<> result = scan();
    ASSERT_TRUE(result.ok()) << result.error();
    // Within a folder the expected order matches a compare of lowercased names, so _x comes before
    // A because '_' sorts below 'a', and A.jpg comes ahead of a.jpg on a tie. Later folders follow
    // list-file order, so A/2.jpg comes before b/1.jpg, and level-3 files come last.
    EXPECT_EQ(entries(), (Names{at("_x.jpg"), at("A.jpg"), at("a.jpg"), at("b.jpg"), at("C.jpg"),
                                at("A/2.jpg"), at("b/1.jpg"), at("A/z/3.jpg"), at("b/y/4.jpg")}));
}

TEST_F(ScanTest, TakesOnlyPictureEndings) {
    struct Case {
        const char* name;
        bool taken;
    };
    // Endings match regardless of case and need no dot, so photojpeg is taken; .png and .jfif are
    // not, nor is a picture ending followed by more.
    const Case cases[] = {{"a.JPG", true},   {"b.Jpeg", true},      {"c.tiff", true},
                          {"d.TGA", true},   {"photojpeg", true},   {"e.png", false},
                          {"f.jfif", false}, {"g.tiff.bak", false}, {"ab", false}};
    Names expected;
    for (const Case& c : cases) {
        tree.file("P/" + std::string(c.name));
        if (c.taken) {
            expected.push_back(at(c.name));
        }
    }
    ASSERT_TRUE(scan().ok());
    EXPECT_EQ(entries(), expected);
}

TEST_F(ScanTest, LeavesOutHiddenFilesAndFolders) {
    for (const char* name : {"shown.jpg", ".hidden.jpg", ".pics/a.jpg", "sub/.x/b.jpg"}) {
        tree.file("P/" + std::string(name));
    }
    ASSERT_TRUE(scan().ok());
    EXPECT_EQ(entries(), Names{at("shown.jpg")});
    // sub/ is written even though its only content is hidden, while .pics/ is not written at all.
    EXPECT_EQ(listText(), start + "/\r\n" + at("sub/\r\n"));
}

TEST_F(ScanTest, SecondScanAppendsTheSameEntriesAgain) {
    tree.file("P/a.jpg");
    tree.file("P/x/b.gif");
    ASSERT_TRUE(scan().ok());
    const Names once = entries();
    ASSERT_TRUE(scan().ok());
    Names twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(entries(), twice);
}

TEST_F(ScanTest, TreeWithoutPicturesIsNoFailure) {
    tree.file("P/notes.txt");
    tree.folder("P/empty");
    files.append("kept");
    const base::Result<> result = scan();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(entries(), Names{"kept"});
    // An empty folder is still written to the list file; only the playlist stays as it was.
    EXPECT_EQ(listText(), start + "/\r\n" + at("empty/\r\n"));
}

TEST_F(ScanTest, SkipsFolderNamesWithLineBreaks) {
    for (const char* name :
         {"bad\nname/a.jpg", "cr\rname/b.jpg", "good/c.jpg", "good/x\ny/d.jpg"}) {
        tree.file("P/" + std::string(name));
    }
    const base::Result<> result = scan();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(entries(), Names{at("good/c.jpg")});
    // A line break at any level drops that folder and everything below it, since each folder is
    // one CRLF-ended line in the list file.
    EXPECT_EQ(listText(), start + "/\r\n" + at("good/\r\n"));
}

TEST_F(ScanTest, KeepsNamesThatAreNotUtf8) {
    tree.file("P/caf\xe9/p\xff.jpg");
    const base::Result<> result = scan();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(listText(), start + "/\r\n" + at("caf\xe9/\r\n"));
    EXPECT_EQ(entries(), Names{at("caf\xe9/p\xff.jpg")});
}

TEST_F(ScanTest, FollowsFolderLinksOnlyAsDeepAsTheWalk) {
    tree.folder("P/A");
    tree.link("..", "P/A/loop");
    const base::Result<> result = scan();
    ASSERT_TRUE(result.ok()) << result.error();
    // loop points back at P, so the walk goes A, then A/loop at level 2, then A/loop/A at level 3,
    // and stops there instead of circling.
    EXPECT_EQ(listText(), start + "/\r\n" + at("A/\r\n") + at("A/loop/\r\n") + at("A/loop/A/\r\n"));
}

TEST_F(ScanTest, PassesOverFoldersThatCannotBeOpened) {
    tree.file("P/a.jpg");
    tree.file("P/locked/hidden.jpg");
    tree.file("P/open/b.jpg");
    tree.file("P/open/shut/c.jpg");
    // Locked folders are still written to the list file but give no pictures, and the walk goes on
    // past them.
    testing_support::lockFolder(tree.path("P/locked"));
    testing_support::lockFolder(tree.path("P/open/shut"));
    tree.folder("cache");
    testing_support::openToNobody(tree.root());
    testing_support::openToNobody(tree.path("cache"), true);
    base::Result<> result;
    {
        // The scan runs as an unprivileged user so the locks hold, since root would read the
        // locked folders.
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        result = scan();
    }
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(entries(), (Names{at("a.jpg"), at("open/b.jpg")}));
    EXPECT_EQ(listText(),
              start + "/\r\n" + at("locked/\r\n") + at("open/\r\n") + at("open/shut/\r\n"));
}

// A level-2 folder removed between the second and the third pass: the third pass finds it
// missing, which is no failure, so the walk goes on without it.
TEST_F(ScanTest, FolderThatVanishesDuringTheWalkIsLeftOut) {
    for (const char* folder : {"P/A/gone/deep", "P/A/kept/deep", "P/B/B1"}) {
        tree.folder(folder);
    }
    const std::string p = start + "/";
    int listingsOfA = 0;
    // Counts listings of A: the first comes in the second pass, so the second listing opens the
    // third pass and removes gone before it is read.
    const playlist::Module1::ListFolders list = [&](const std::string& folder) {
        if (folder == p + "A/" && ++listingsOfA == 2) {  // the third pass begins
            testing_support::TempTree::removeAll(tree.path("P/A/gone"));
        }
        return playlist::Module1::listFoldersOnDisk(folder);
    };
    playlist::Module1::ListFileWriter out;
    const base::Result<> opened = out.open(listFile);
    ASSERT_TRUE(opened.ok()) << opened.error();
    // walkFolders is driven directly, so the start line is written here as scanFolders writes it,
    // and the writer is closed before the text is read.
    out.writeLine(p);
    const base::Result<> result = playlist::Module1::walkFolders(p, out, list);
    const base::Result<> closed = out.close();
    ASSERT_TRUE(closed.ok()) << closed.error();
    ASSERT_TRUE(result.ok()) << result.error();
    // A/gone appears on no line, not even at level 2, so A's level-2 folders are written only once
    // the third pass lists A.
    EXPECT_EQ(listText(), p + "\r\n" + p + "A/\r\n" + p + "B/\r\n" + p + "A/kept/\r\n" + p +
                              "A/kept/deep/\r\n" + p + "B/B1/\r\n");
}

// The window bounds the playlist of one pass, so a huge library cannot grow it without end.
TEST_F(ScanTest, PlaylistAtItsCapacityDropsFurtherPictures) {
    for (int i = 0; i < 10; ++i) {
        tree.file("P/p" + std::to_string(i) + ".jpg");
    }
    // Room for 10 entries with 3 taken leaves 7: p0 to p6 land at indexes 3 to 9, and p7 to p9 are
    // dropped.
    files = base::StringList(10);
    for (int i = 0; i < 3; ++i) {
        files.append("earlier");
    }
    playlist::Module1::ScanProgress progress;
    const base::Result<> result =
        playlist::Module1::scanFolders(start, list, files, listFile, &progress);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(files.count(), 10);
    EXPECT_EQ(files.entry(3), at("p0.jpg"));
    EXPECT_EQ(files.entry(9), at("p6.jpg"));
    EXPECT_EQ(progress.picturesFound(), 10) << "the ones left out are still counted";
}

// A scan on another thread counts what it finds for the window, and stops when told.
TEST_F(ScanTest, ProgressCountsPicturesAndAnAbandonedScanStops) {
    for (const char* name : {"a.jpg", "notes.txt", "x/b.gif", "x/y/c.bmp"}) {
        tree.file("P/" + std::string(name));
    }
    playlist::Module1::ScanProgress progress;
    ASSERT_TRUE(playlist::Module1::scanFolders(start, list, files, listFile, &progress).ok());
    EXPECT_EQ(progress.picturesFound(), 3);
    EXPECT_EQ(files.count(), 3);

    playlist::Module1::ScanProgress abandoned;
    // Calling abandon() before the scan starts is enough to stop it before anything is appended or
    // written.
    abandoned.abandon();
    const base::Result<> result =
        playlist::Module1::scanFolders(start, list, files, listFile, &abandoned);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), playlist::Module1::kScanAbandoned);
    EXPECT_EQ(files.count(), 3) << "nothing more appended";
    EXPECT_EQ(listText(), start + "/\r\n" + at("x/\r\n") + at("x/y/\r\n"))
        << "the list file as the last scan left it";
}

// The scan creates the folders above the list file, the last one with mode 0700, so only the owner
// can reach it.
TEST_F(ScanTest, MakesThePrivateListFileFolder) {
    tree.folder("P");
    ASSERT_TRUE(scan().ok());
    struct stat st;
    ASSERT_EQ(stat(tree.path("cache/lumora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PlaylistEntryTest, JoinsWithASingleSlashEvenAtTheRoot) {
    base::FileList list;
    const base::Result<> opened = list.setPath("/");
    ASSERT_TRUE(opened.ok()) << opened.error();
    ASSERT_EQ(list.path(), "/");
    // list.path() stays "/" with no slash stripped, and playlistEntry adds none after it, giving
    // "/a.jpg" rather than "//a.jpg".
    EXPECT_EQ(playlist::Module1::playlistEntry(list.path(), "a.jpg"), "/a.jpg");
    EXPECT_EQ(playlist::Module1::playlistEntry("/srv/pics", "a.jpg"), "/srv/pics/a.jpg");
}

}  // namespace
