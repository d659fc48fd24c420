// A folder that is slow to answer (a network share) never holds up the window: the folder and
// file lists take it at once, read "Reading..." meanwhile, and fill in when it answers, unless
// they have moved on by then.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "support/held_folders.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "ui/dir_list.h"
#include "ui/file_list_box.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using Names = std::vector<std::string>;

const std::string kReading = ui::kReadingCaption;

class SlowFolder : public testing::Test {
  protected:
    void SetUp() override {
        tree.folder("top/slow/x");
        tree.folder("top/slow/y");
        tree.file("top/slow/one.jpg");
        tree.folder("top/quick/z");
        tree.file("top/quick/two.jpg");
        tree.file("top/three.jpg");
        top = tree.path("top");
        slow = tree.path("top/slow");
        quick = tree.path("top/quick");
        dirs.onChange([this] { ++changes; });
        ASSERT_TRUE(dirs.setPath(top).ok());
        ASSERT_TRUE(box.setPath(top).ok());
        testing_support::settleListings([this] { return !dirs.reading() && !box.reading(); });
        changes = 0;
        window.show();
    }

    // Both lists pointed at the slow folder, which holds.
    void openSlow() {
        held.hold(slow);
        ASSERT_TRUE(dirs.setPath(slow).ok());
        ASSERT_TRUE(box.setPath(slow).ok());
    }

    // The rows the folder list shows under the row named `name`.
    Names rowsUnder(const char* name) const {
        auto* t = qobject_cast<QTreeWidget*>(ui::widgetOf(dirs));
        const auto found = t->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        Names rows;
        for (int i = 0; found.size() == 1 && i < found.front()->childCount(); ++i) {
            rows.push_back(found.front()->child(i)->text(0).toStdString());
        }
        return rows;
    }

    testing_support::TempTree tree;
    testing_support::HeldFolders held;
    testing_support::TestPlatform platform;
    ui::Window window{platform.platform(), ui::Window::Border::Sizable, "lists"};
    ui::DirList dirs{window, held.reading()};
    base::FileList files;
    ui::FileListBox box{window, files, held.reading()};
    std::string top, slow, quick;
    int changes = 0;
};

TEST_F(SlowFolder, OpensAtOnceTakesClicksAndFillsInWhenItAnswers) {
    openSlow();

    EXPECT_EQ(dirs.path(), slow);
    EXPECT_EQ(changes, 1) << "opened now, so the file list can follow";
    EXPECT_TRUE(dirs.reading());
    EXPECT_EQ(dirs.listCount(), 0);
    EXPECT_EQ(rowsUnder("slow"), Names{kReading});
    EXPECT_EQ(files.path(), top) << "the list keeps its folder meanwhile";
    EXPECT_EQ(box.shownItems(), Names{kReading});

    // The window takes clicks meanwhile; the "Reading..." row is no folder to highlight.
    auto* t = qobject_cast<QTreeWidget*>(ui::widgetOf(dirs));
    const auto row = [t](const char* name) {
        return t->visualItemRect(t->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).front())
            .center();
    };
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row("top"));
    EXPECT_EQ(dirs.listIndex(), -2);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row(kReading.c_str()));
    EXPECT_EQ(dirs.listIndex(), -2);

    held.letGo(slow, 2);
    EXPECT_FALSE(dirs.reading());
    ASSERT_EQ(dirs.listCount(), 2);
    EXPECT_EQ(dirs.list(0), slow + "/x");
    EXPECT_EQ(rowsUnder("slow"), (Names{"x", "y"}));
    EXPECT_EQ(dirs.listIndex(), -2) << "the highlight stays where it was moved";
    EXPECT_EQ(t->currentItem()->text(0), "top");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(files.path(), slow);
    EXPECT_EQ(box.shownItems(), Names{"one.jpg"});
}

TEST_F(SlowFolder, AFolderThatFailsWhenItAnswersStaysOpenedWithNothingUnderIt) {
    openSlow();
    testing_support::TempTree::removeAll(slow);
    held.letGo(slow, 2);

    EXPECT_EQ(dirs.path(), slow);
    EXPECT_EQ(dirs.listCount(), 0);
    EXPECT_TRUE(rowsUnder("slow").empty());
    EXPECT_EQ(files.path(), top);
    EXPECT_EQ(box.shownItems(), Names{"three.jpg"});
}

// A listing that answers after its list has moved on is dropped.
TEST_F(SlowFolder, ALateListingOfAListThatMovedOnIsDropped) {
    openSlow();

    // The folder list opens another folder; the file list is handed one by the scan.
    ASSERT_TRUE(dirs.setPath(quick).ok());
    base::FileList scanned;
    ASSERT_TRUE(scanned.setPath(quick).ok());
    files.adopt(std::move(scanned));
    testing_support::settleListings([this] { return !dirs.reading(); });
    EXPECT_FALSE(box.reading());

    held.letGo(slow, 2);
    EXPECT_EQ(dirs.path(), quick);
    EXPECT_EQ(rowsUnder("quick"), Names{"z"});
    EXPECT_EQ(files.path(), quick);
    EXPECT_EQ(box.shownItems(), Names{"two.jpg"});
}

TEST_F(SlowFolder, ALateListingOfAListThatIsGoneIsDropped) {
    auto gone = std::make_unique<ui::DirList>(window, held.reading());
    base::FileList goneFiles;
    auto goneBox = std::make_unique<ui::FileListBox>(window, goneFiles, held.reading());
    held.hold(slow);
    ASSERT_TRUE(gone->setPath(slow).ok());
    ASSERT_TRUE(goneBox->setPath(slow).ok());
    goneBox.reset();
    gone.reset();
    testing_support::TestPlatform::flushDeletes();
    held.letGo(slow, 2);  // runs the answers' events: nothing is left to take them
    EXPECT_TRUE(goneFiles.path().empty());
}

}  // namespace
