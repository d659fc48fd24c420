/*
 * Checks two parts of the drive list. volumesFromMounts turns mount-table text into the places
 * worth browsing. The drive list's combo box chooses among entries, raising a change once per new
 * choice, whether from code or the user. Replacing the entries chooses the first one quietly.
 */
#include "ui/drive_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "support/test_platform.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using Volumes = std::vector<std::string>;

TEST(VolumesFromMountsTest, KeepsBrowsablePlacesRootFirst) {
    struct Case {
        const char* what;
        std::string mounts;
        Volumes expected;
    };
    // In each line the second field is the mount point and the third the file system type. Pseudo
    // types such as proc, sysfs and devpts are dropped, while tmpfs is kept. The mount table's
    // three-digit octal escapes are decoded, as the expected names show. A mount point appears
    // once however often it is stacked. "/" is there even when no line parses.
    const Case cases[] = {
        {"pseudo file systems left out, root first, rest in name order",
         "/dev/sda1 / ext4 rw 0 0\n"
         "proc /proc proc rw 0 0\n"
         "sysfs /sys sysfs rw 0 0\n"
         "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
         "devpts /dev/pts devpts rw 0 0\n"
         "/dev/sdb1 /media/usb vfat rw 0 0\n"
         "tmpfs /Data tmpfs rw 0 0\n"
         "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n",
         {"/", "/Data", "/media/usb"}},
        {"escaped names decoded",
         "/dev/sdb1 /media/My\\040Photos vfat rw 0 0\n"
         "/dev/sdc1 /media/tab\\011and\\134slash ext4 rw 0 0\n",
         {"/", "/media/My Photos", "/media/tab\tand\\slash"}},
        {"stacked mounts listed once",
         "overlay / overlay rw 0 0\n"
         "/dev/sdb1 /mnt ext4 rw 0 0\n"
         "/dev/sdc1 /mnt ext4 rw 0 0\n"
         "/dev/sdd1 / ext4 rw 0 0\n",
         {"/", "/mnt"}},
        {"nothing readable still offers the root", "garbage\n\n", {"/"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::volumesFromMounts(c.mounts), c.expected) << c.what;
    }
}

class DriveListTest : public testing::Test {
  protected:
    void SetUp() override {
        // Records the entry chosen at the moment of each change, so the vector shows what every
        // change saw.
        drives.onChange([this] { chosen.push_back(drives.list(drives.listIndex())); });
    }

    testing_support::TestPlatform platform;
    ui::Window window{platform.platform(), ui::Window::Border::Sizable, "drives"};
    ui::DriveList drives{window, {"/", "/media/a", "/media/b"}};
    std::vector<std::string> chosen;
};

TEST_F(DriveListTest, StartsOnTheFirstEntry) {
    EXPECT_EQ(drives.listCount(), 3);
    EXPECT_EQ(drives.listIndex(), 0);
    EXPECT_EQ(drives.list(2), "/media/b");
    EXPECT_EQ(drives.list(3), "");
    // Unlike the folder list, a negative index names nothing here.
    EXPECT_EQ(drives.list(-1), "");
}

TEST_F(DriveListTest, ChoosingAnotherEntryRaisesChangeOnce) {
    auto* combo = qobject_cast<QComboBox*>(ui::widgetOf(drives));
    drives.setListIndex(2);
    drives.setListIndex(2);     // already chosen
    drives.setListIndex(7);     // no such entry
    drives.setListIndex(-1);    // nor this
    combo->setCurrentIndex(1);  // the user
    // Only two changes count: choosing entry 2 the first time and the user's pick of 1. The repeat
    // and both out-of-range indexes raise nothing.
    EXPECT_EQ(chosen, (std::vector<std::string>{"/media/b", "/media/a"}));
    EXPECT_EQ(drives.listIndex(), 1);
    EXPECT_EQ(combo->currentText().toStdString(), "/media/a");
}

TEST_F(DriveListTest, NewEntriesChooseTheFirstQuietly) {
    drives.setListIndex(2);
    chosen.clear();
    // The new list starts on entry 0 without raising a change, although the choice moved from
    // entry 2.
    drives.setEntries({"/", "/srv"});
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(drives.listIndex(), 0);
    EXPECT_EQ(drives.listCount(), 2);
}

}  // namespace
