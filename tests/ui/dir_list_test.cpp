/*
 * Checks the folder list. The non-negative indexes give the opened folder's visible subfolders in
 * name order, and a hidden one is left out. Index -1 is the folder itself and each lower index its
 * next parent, up to "/". The path is normalised when it is opened. Only opening raises a change;
 * highlighting does not. A refused path leaves path, highlight and rows as they were, and icons
 * appear only once the window is shown.
 */
#include "ui/dir_list.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "support/without_root_rights.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

class DirListTest : public testing::Test {
  protected:
    void SetUp() override {
        tree.folder("top/b/inner");
        tree.folder("top/A");
        tree.folder("top/.hidden");
        tree.file("top/file.jpg");
        top = tree.path("top");
        dirs.onChange([this] { ++changes; });
        // Every test starts from the top folder, which holds A, b, .hidden and a file. The counter
        // is cleared afterwards so each test counts only its own changes.
        const base::Result<> opened = dirs.setPath(top);
        ASSERT_TRUE(opened.ok()) << opened.error();
        changes = 0;
    }

    // The texts the widget shows under the opened folder, found by walking down the ancestors.
    std::vector<std::string> shownSubfolders() const {
        auto* t = qobject_cast<QTreeWidget*>(ui::widgetOf(dirs));
        const QTreeWidgetItem* opened = t->topLevelItem(0);
        // The top-level row is the root. Each ancestor that list() still names below -1 moves one
        // row down through child(0), which takes the tree to be a single chain of ancestors ending
        // at the opened folder.
        for (int up = -2; opened && !dirs.list(up).empty(); --up) {
            opened = opened->child(0);
        }
        std::vector<std::string> names;
        for (int i = 0; opened && i < opened->childCount(); ++i) {
            names.push_back(opened->child(i)->text(0).toStdString());
        }
        return names;
    }

    testing_support::TestPlatform platform;
    ui::Window window{platform.platform(), ui::Window::Border::Sizable, "dirs"};
    ui::DirList dirs{window};
    testing_support::TempTree tree;
    std::string top;
    int changes = 0;
};

TEST_F(DirListTest, ListsVisibleSubfoldersInNameOrder) {
    EXPECT_EQ(dirs.listIndex(), -1);
    ASSERT_EQ(dirs.listCount(), 2);
    EXPECT_EQ(dirs.list(0), top + "/A");
    EXPECT_EQ(dirs.list(1), top + "/b");
    EXPECT_EQ(dirs.list(2), "");
    EXPECT_EQ(shownSubfolders(), (std::vector<std::string>{"A", "b"}));
}

TEST_F(DirListTest, NegativeIndexesClimbToTheRoot) {
    ASSERT_TRUE(dirs.setPath(top + "/b").ok());
    std::vector<std::string> expected;  // the folder itself, then each parent up to "/"
    // The last component is cut off until the path is empty. For example, "/tmp/t/top/b" gives
    // itself, then "/tmp/t/top", "/tmp/t" and "/tmp", and then "/" is added by hand.
    for (std::string p = top + "/b"; p.size() > 1; p = p.substr(0, p.rfind('/'))) {
        expected.push_back(p);
    }
    expected.push_back("/");
    const int depth = static_cast<int>(expected.size());
    for (int i = 0; i < depth; ++i) {
        EXPECT_EQ(dirs.list(-1 - i), expected[static_cast<size_t>(i)]) << i;
    }
    // One step past the root gives an empty string rather than repeating "/".
    EXPECT_EQ(dirs.list(-1 - depth), "");
}

TEST_F(DirListTest, RootHasNoParentAndNoDoubleSlash) {
    ASSERT_TRUE(dirs.setPath("/").ok());
    EXPECT_EQ(dirs.path(), "/");
    EXPECT_EQ(dirs.list(-1), "/");
    EXPECT_EQ(dirs.list(-2), "");
    ASSERT_GT(dirs.listCount(), 0);
    for (int i = 0; i < dirs.listCount(); ++i) {
        // Every entry under the root is "/name" with its only slash first, so no path starts with
        // "//".
        EXPECT_EQ(dirs.list(i).rfind('/'), 0u) << dirs.list(i);
    }
}

TEST_F(DirListTest, SpellingsOfAFolderOpenTheSamePath) {
    // Trailing, doubled and leading extra slashes, "." and ".." all must normalise to the same top
    // path.
    for (const std::string& spelling :
         {top + "/", top + "//", top + "/./b/..", "/" + top, top + "/b/../"}) {
        ASSERT_TRUE(dirs.setPath(spelling).ok()) << spelling;
        EXPECT_EQ(dirs.path(), top) << spelling;
        EXPECT_EQ(dirs.list(0), top + "/A") << spelling;
    }
}

TEST_F(DirListTest, OpeningRaisesChangeAndHighlightingDoesNot) {
    dirs.setListIndex(1);
    // Index -2 highlights the parent row without opening it, so both highlights leave the path
    // unchanged and raise no change.
    dirs.setListIndex(-2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dirs.listIndex(), -2);
    EXPECT_EQ(dirs.path(), top);

    ASSERT_TRUE(dirs.setPath(dirs.list(0)).ok());
    EXPECT_EQ(changes, 1);
    // Opening a folder moves the highlight back to -1, the folder itself.
    EXPECT_EQ(dirs.listIndex(), -1);
    EXPECT_EQ(dirs.path(), top + "/A");
}

TEST_F(DirListTest, OutOfRangeHighlightIsIgnored) {
    dirs.setListIndex(0);
    // Index 2 is one past the last subfolder and -1000 is far beyond the root; neither may move
    // the highlight away from 0.
    for (int bad : {2, 100, -1000}) {
        dirs.setListIndex(bad);
        EXPECT_EQ(dirs.listIndex(), 0) << bad;
    }
}

TEST_F(DirListTest, RefusedFolderLeavesTheListAlone) {
    testing_support::lockFolder(top + "/b/inner");
    testing_support::openToNobody(tree.root());
    // Permission bits do not stop root, so the refusals are checked under an unprivileged user.
    testing_support::WithoutRootRights unprivileged;
    ASSERT_TRUE(unprivileged.active()) << "root could not switch to an unprivileged user";
    dirs.setListIndex(1);
    for (const std::string& folder :
         {std::string(), tree.path("gone"), top + "/file.jpg", top + "/b/inner"}) {
        const base::Result<> refused = dirs.setPath(folder);
        EXPECT_FALSE(refused.ok()) << folder;
        EXPECT_FALSE(refused.error().empty()) << folder;
        EXPECT_NE(refused.error().find(folder), std::string::npos) << refused.error();
        EXPECT_EQ(dirs.path(), top);
        EXPECT_EQ(dirs.listIndex(), 1);
        EXPECT_EQ(dirs.listCount(), 2);
        EXPECT_EQ(shownSubfolders(), (std::vector<std::string>{"A", "b"}));
    }
    EXPECT_EQ(changes, 0);
}

}  // namespace

// The show's hidden chooser never asks for icons (the first makes Qt load its icon engines);
// a tree that is seen has them, and keeps them through a new folder.
TEST_F(DirListTest, FolderIconsOnlyOnceTheTreeIsSeen) {
    auto* t = qobject_cast<QTreeWidget*>(ui::widgetOf(dirs));
    const auto iconsShown = [t] {
        std::vector<bool> shown;
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            shown.push_back(!(*it)->icon(0).isNull());
        }
        return shown;
    };
    ASSERT_FALSE(iconsShown().empty());
    // Before the window is shown, no row has an icon.
    EXPECT_EQ(iconsShown(), std::vector<bool>(iconsShown().size(), false));
    window.show();
    EXPECT_EQ(iconsShown(), std::vector<bool>(iconsShown().size(), true));
    ASSERT_TRUE(dirs.setPath(top + "/b").ok());
    // Opening another folder rebuilds rows, and they must keep their icons.
    EXPECT_EQ(iconsShown(), std::vector<bool>(iconsShown().size(), true));
}
