/*
 * Tests base::nameLess, the ordering that folder listings use, and base::readFolder. readFolder
 * splits a folder's visible entries into files and folders, can be limited to one kind by Listing,
 * and reports a missing or unopenable folder with an error that starts with a fixed phrase and the
 * path.
 */
#include "base/folder_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "support/without_root_rights.h"

using namespace lumora;

namespace {

using Names = std::vector<std::string>;

TEST(NameLessTest, OrdersIgnoringAsciiCaseThenByBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Case is ignored first, so "apple" < "Banana". Bytes decide only between names equal apart
    // from case: "A" < "a", "AB" < "ab". A prefix sorts first. '_' sorts after "Z" and before "a",
    // so letters compare as lower case. Byte 0xE9 is not folded and sorts after ASCII "z".
    const Case cases[] = {
        {"apple", "Banana", true}, {"Banana", "apple", false}, {"A", "a", true},
        {"a", "A", false},         {"a", "a", false},          {"ab", "AB", false},
        {"AB", "ab", true},        {"a", "ab", true},          {"_", "a", true},
        {"Z", "_", false},         {"z", "caf\xe9", false},    {"caf", "caf\xe9", true},
        {"z", "\xe9", true},       {"a1", "A2", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::nameLess(c.a, c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
    }
}

TEST(ReadFolderTest, SplitsPlainFilesFromFoldersInNameOrder) {
    testing_support::TempTree tree;
    for (const char* name : {"b.txt", "A.txt", "a.txt", ".hidden.txt"}) {
        tree.file(name);
    }
    for (const char* name : {"sub", "Other", ".git"}) {
        tree.folder(name);
    }
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);
    // Links count as what they point at: to_folder joins the folders and to_file the files. The
    // dangling link, the FIFO and the dot-named entries appear in neither list.
    tree.link("sub", "to_folder");
    tree.link("a.txt", "to_file");
    tree.link("nowhere", "dangling");

    const base::Result<base::FolderEntries> all = base::readFolder(tree.root());
    ASSERT_TRUE(all.ok()) << all.error();
    // A.txt and a.txt are equal apart from case, so byte order puts A.txt first.
    EXPECT_EQ(all.value().files, (Names{"A.txt", "a.txt", "b.txt", "to_file"}));
    EXPECT_EQ(all.value().folders, (Names{"Other", "sub", "to_folder"}));

    const base::Result<base::FolderEntries> folders =
        base::readFolder(tree.root(), base::Listing::FoldersOnly);
    ASSERT_TRUE(folders.ok());
    EXPECT_TRUE(folders.value().files.empty());
    EXPECT_EQ(folders.value().folders, (Names{"Other", "sub", "to_folder"}));

    const base::Result<base::FolderEntries> files =
        base::readFolder(tree.root(), base::Listing::FilesOnly);
    ASSERT_TRUE(files.ok());
    EXPECT_EQ(files.value().files, (Names{"A.txt", "a.txt", "b.txt", "to_file"}));
    EXPECT_TRUE(files.value().folders.empty());
}

TEST(ReadFolderTest, ReportsMissingFolders) {
    testing_support::TempTree tree;
    tree.file("plain");
    // A plain file, and a path below one, are both reported as not found.
    for (const char* name : {"nowhere", "plain", "plain/below"}) {
        const base::Result<base::FolderEntries> read = base::readFolder(tree.path(name));
        EXPECT_FALSE(read.ok()) << name;
        // rfind(prefix, 0) == 0 holds only when the error starts with the prefix.
        EXPECT_EQ(read.error().rfind("Folder not found: " + tree.path(name), 0), 0u)
            << read.error();
    }
}

TEST(ReadFolderTest, ReportsLockedFolderAsUnreadable) {
    testing_support::TempTree tree;
    tree.file("locked/a.txt");
    testing_support::lockFolder(tree.path("locked"));
    testing_support::openToNobody(tree.root());
    // Begins as a failure, so read has a value before the unprivileged scope fills it and keeps
    // its result after that scope ends.
    base::Result<base::FolderEntries> read = base::Failure{"not read yet"};
    {
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        read = base::readFolder(tree.path("locked"));
    }
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error().rfind("Cannot open folder: " + tree.path("locked"), 0), 0u)
        << read.error();
}

}  // namespace
