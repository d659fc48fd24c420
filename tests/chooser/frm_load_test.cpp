/*
 * Drives chooser::FrmLoad on the fixture's tree, through its controls and, where it matters,
 * through the real Qt widgets. It loads hidden on the start folder, refuses a missing start
 * folder, keeps the directory list's highlight apart from the folder it has opened, sends a chosen
 * drive to both lists, and reports Ok and the close box to its host. The fake host records each
 * call by name, so host.calls shows what the chooser told it.
 */
#include "chooser/frm_load.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <string>
#include <vector>

#include "chooser/chooser_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace chooser_test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(ChooserTest, LoadsHiddenWithTheStartFolderOpened) {
    EXPECT_FALSE(chooser->visible());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(chooser->Dir1.path(), start);
    // No row is highlighted at first: index -1 stands for the opened folder itself, which is why
    // selectedFolder equals it.
    EXPECT_EQ(chooser->Dir1.listIndex(), -1);
    EXPECT_EQ(chooser->selectedFolder(), start);
    EXPECT_EQ(chooser->File1.path(), start);
    // fileList() hands out the File1 control itself.
    EXPECT_EQ(&chooser->fileList(), &chooser->File1);
}

TEST_F(ChooserTest, MissingStartFolderGivesNoChooser) {
    FakeHost other;
    const std::string gone = tree.path("gone");
    const base::Result<std::unique_ptr<chooser::FrmLoad>> made =
        chooser::FrmLoad::create(platform.platform(), other, gone);
    EXPECT_FALSE(made.ok());
    EXPECT_NE(made.error().find(gone), std::string::npos) << made.error();
    EXPECT_NE(made.error().find("Folder not found"), std::string::npos) << made.error();
    // No chooser is made and the host hears nothing.
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(ChooserTest, FileListShowsVisibleFilesInNameOrder) {
    // The hidden file and the two folders are left out, and A.png comes before b.jpg in name
    // order.
    const std::vector<std::string> expected{"A.png", "b.jpg"};
    ASSERT_EQ(chooser->File1.listCount(), 2);
    EXPECT_EQ(chooser->File1.list(0), expected[0]);
    EXPECT_EQ(chooser->File1.list(1), expected[1]);
    chooser->show();
    EXPECT_EQ(chooser->File1Box.shownItems(), expected);
}

// The scan points the hidden chooser's list at every folder of a tree: the box is drawn only
// when the chooser comes on screen, with the folder the list was left at.
TEST_F(ChooserTest, HiddenFileListIsDrawnWhenShown) {
    chooser->show();
    chooser->hide();
    // The list moves while the chooser is hidden, yet the box keeps the start folder's names until
    // show() draws it again.
    ASSERT_TRUE(chooser->File1.setPath(tree.path("start/alpha")).ok());
    EXPECT_EQ(chooser->File1Box.shownItems(), (std::vector<std::string>{"A.png", "b.jpg"}));
    chooser->show();
    EXPECT_EQ(chooser->File1Box.shownItems(), std::vector<std::string>{"inner.jpg"});
}

TEST_F(ChooserTest, HighlightSelectsWithoutOpening) {
    // Row 0 is alpha, the first subfolder in name order. Highlighting it changes selectedFolder
    // only, not the opened folder or the file list.
    chooser->Dir1.setListIndex(0);
    EXPECT_EQ(chooser->selectedFolder(), tree.path("start/alpha"));
    EXPECT_EQ(chooser->Dir1.path(), start);
    EXPECT_EQ(chooser->File1.path(), start);

    // Below -1 the index climbs from the opened folder: -2 is its parent, here the tree's root.
    chooser->Dir1.setListIndex(-2);
    EXPECT_EQ(chooser->selectedFolder(), tree.root());
    EXPECT_EQ(chooser->Dir1.path(), start);
}

TEST_F(ChooserTest, ClicksOnTheWidgetHighlightAndOpen) {
    chooser->show();
    QWidget* rows = dirTree()->viewport();

    // A single click only highlights. Zeta is row 1, after alpha.
    QTest::mouseClick(rows, Qt::LeftButton, {}, dirRow("Zeta").center());
    EXPECT_EQ(chooser->Dir1.listIndex(), 1);
    EXPECT_EQ(chooser->selectedFolder(), tree.path("start/Zeta"));
    EXPECT_EQ(chooser->Dir1.path(), start);
    EXPECT_EQ(chooser->File1.path(), start);

    const QPoint alpha = dirRow("alpha").center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, alpha);
    // The double click opens alpha: both lists move there, the highlight resets to -1, and Dir1
    // now lists alpha's one subfolder, deep, by its full path.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, alpha);
    EXPECT_EQ(chooser->Dir1.path(), tree.path("start/alpha"));
    EXPECT_EQ(chooser->Dir1.listIndex(), -1);
    EXPECT_EQ(chooser->selectedFolder(), tree.path("start/alpha"));
    EXPECT_EQ(chooser->File1.path(), tree.path("start/alpha"));
    EXPECT_EQ(chooser->File1Box.shownItems(), std::vector<std::string>{"inner.jpg"});
    ASSERT_EQ(chooser->Dir1.listCount(), 1);
    EXPECT_EQ(chooser->Dir1.list(0), tree.path("start/alpha/deep"));
}

TEST_F(ChooserTest, ChosenDriveOpensInBothLists) {
    const std::string alpha = tree.path("start/alpha");
    chooser->Drive1.setEntries({"/", alpha});
    auto* combo = qobject_cast<QComboBox*>(ui::widgetOf(chooser->Drive1));
    // Setting the combo's index emits the signal a user's choice would, so the chooser's handler
    // runs.
    combo->setCurrentIndex(1);  // as the user choosing it

    EXPECT_EQ(chooser->Drive1.listIndex(), 1);
    EXPECT_EQ(chooser->Dir1.path(), alpha);
    EXPECT_EQ(chooser->selectedFolder(), alpha);
    EXPECT_EQ(chooser->File1.path(), alpha);
}

TEST_F(ChooserTest, DriveThatCannotBeOpenedLeavesTheListsAlone) {
    const std::string gone = tree.path("gone");
    chooser->Drive1.setEntries({"/", gone});
    // Drive1 keeps the chosen entry even though it cannot be opened. Dir1, File1 and the host stay
    // as they were.
    chooser->Drive1.setListIndex(1);

    EXPECT_EQ(chooser->Drive1.listIndex(), 1);
    auto* combo = qobject_cast<QComboBox*>(ui::widgetOf(chooser->Drive1));
    EXPECT_EQ(combo->currentText().toStdString(), gone);
    EXPECT_EQ(chooser->Dir1.path(), start);
    EXPECT_EQ(chooser->selectedFolder(), start);
    EXPECT_EQ(chooser->File1.path(), start);
    EXPECT_EQ(chooser->File1.listCount(), 2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(chooser->visible());  // no message window either
}

TEST_F(ChooserTest, OkHidesThenStartsANewSlideshow) {
    EXPECT_EQ(chooser->cmdOk.caption(), "&Ok");
    chooser->show();
    // Ok both hides the chooser and asks the host for a new slideshow, once.
    chooser->cmdOk.click();
    EXPECT_FALSE(chooser->visible());
    EXPECT_EQ(host.calls, Calls{"startNewSlideshow"});
}

TEST_F(ChooserTest, CloseBoxTellsTheHost) {
    chooser->show();
    // Closing the window through Qt, as the close box does, reaches the host as chooserClosed.
    ui::widgetOf(chooser->form)->close();
    EXPECT_EQ(host.calls, Calls{"chooserClosed"});
}

}  // namespace
}  // namespace chooser_test
