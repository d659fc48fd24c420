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
    tree.link("sub", "to_folder");
    tree.link("a.txt", "to_file");
    tree.link("nowhere", "dangling");

    base::FolderEntries entries;
    const base::Result all = base::readFolder(tree.root(), entries);
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(entries.files, (Names{"A.txt", "a.txt", "b.txt", "to_file"}));
    EXPECT_EQ(entries.folders, (Names{"Other", "sub", "to_folder"}));

    ASSERT_TRUE(base::readFolder(tree.root(), entries, base::Listing::FoldersOnly).ok);
    EXPECT_TRUE(entries.files.empty());
    EXPECT_EQ(entries.folders, (Names{"Other", "sub", "to_folder"}));

    ASSERT_TRUE(base::readFolder(tree.root(), entries, base::Listing::FilesOnly).ok);
    EXPECT_EQ(entries.files, (Names{"A.txt", "a.txt", "b.txt", "to_file"}));
    EXPECT_TRUE(entries.folders.empty());
}

TEST(ReadFolderTest, ReportsMissingFolders) {
    testing_support::TempTree tree;
    tree.file("plain");
    for (const char* name : {"nowhere", "plain", "plain/below"}) {
        base::FolderEntries entries{{"stale"}, {"stale"}};
        const base::Result read = base::readFolder(tree.path(name), entries);
        EXPECT_FALSE(read.ok) << name;
        EXPECT_EQ(read.error.rfind("Folder not found: " + tree.path(name), 0), 0u) << read.error;
        EXPECT_TRUE(entries.files.empty() && entries.folders.empty()) << name;
    }
}

TEST(ReadFolderTest, ReportsLockedFolderAsUnreadable) {
    testing_support::TempTree tree;
    tree.file("locked/a.txt");
    testing_support::lockFolder(tree.path("locked"));
    testing_support::openToNobody(tree.root());
    base::FolderEntries entries;
    base::Result read;
    {
        testing_support::WithoutRootRights unprivileged;
        ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
        read = base::readFolder(tree.path("locked"), entries);
    }
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.rfind("Cannot open folder: " + tree.path("locked"), 0), 0u) << read.error;
}

}  // namespace
