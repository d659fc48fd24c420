// The chooser on a folder that is slow to answer (a network share): it loads at once, Ok and
// the close box act at once while its lists read, and the lists fill in when the folder answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/chooser_fixture.h"
#include "support/held_folders.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace chooser_test {
namespace {

using Names = std::vector<std::string>;

class SlowChooser : public ChooserTest {
  protected:
    // Another chooser on the fixture's tree, whose start folder does not answer until let go.
    std::unique_ptr<chooser::FrmLoad> openHeld(FakeHost& slowHost) {
        system::Platform slowPlatform = platform.platform();
        slowPlatform.folders = held.reading();
        held.hold(start);
        base::Result<std::unique_ptr<chooser::FrmLoad>> made =
            chooser::FrmLoad::create(slowPlatform, slowHost, start);
        EXPECT_TRUE(made.ok()) << made.error();
        return made.ok() ? std::move(made).value() : nullptr;
    }

    testing_support::HeldFolders held;
};

TEST_F(SlowChooser, OkAndTheCloseBoxActAtOnceWhileTheStartFolderIsRead) {
    struct Case {
        const char* name;
        std::function<void(chooser::FrmLoad&)> act;
        std::vector<std::string> calls;
        bool visibleAfter;
    };
    const Case cases[] = {
        {"Ok", [](chooser::FrmLoad& c) { c.cmdOk.click(); }, {"startNewSlideshow"}, false},
        {"close box",
         [](chooser::FrmLoad& c) { ui::widgetOf(c.form)->close(); },
         {"chooserClosed"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost slowHost;
        std::unique_ptr<chooser::FrmLoad> slow = openHeld(slowHost);
        ASSERT_TRUE(slow);
        EXPECT_EQ(slow->selectedFolder(), start) << "taken at once, for the scan to start on";
        EXPECT_TRUE(slow->Dir1.reading());
        EXPECT_TRUE(slow->File1Box.reading());
        slow->show();
        EXPECT_EQ(slow->File1Box.shownItems(), Names{ui::kReadingCaption});

        c.act(*slow);
        EXPECT_EQ(slowHost.calls, c.calls);
        EXPECT_EQ(slow->visible(), c.visibleAfter);

        held.letGo(start, 2);
        EXPECT_FALSE(slow->Dir1.reading());
        ASSERT_EQ(slow->Dir1.listCount(), 2);
        EXPECT_EQ(slow->Dir1.list(0), tree.path("start/alpha"));
        EXPECT_EQ(slow->File1.path(), start);
        EXPECT_EQ(slow->File1.listCount(), 2);
        EXPECT_EQ(slowHost.calls, c.calls) << "nothing more happens when the folder answers";
    }
}

TEST_F(SlowChooser, AListingThatAnswersAfterTheChooserWentIsDropped) {
    FakeHost slowHost;
    std::unique_ptr<chooser::FrmLoad> slow = openHeld(slowHost);
    ASSERT_TRUE(slow);
    slow.reset();
    testing_support::TestPlatform::flushDeletes();
    held.letGo(start, 2);  // runs the answers' events, with nothing left to take them
    EXPECT_TRUE(slowHost.calls.empty());
}

}  // namespace
}  // namespace chooser_test
