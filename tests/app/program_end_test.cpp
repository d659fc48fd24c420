/*
 * Checks when the program ends: closing the start screen ends it unless the help window is on
 * screen, and then hiding or closing the help window ends it.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using ProgramEnd = testing_support::ProgramTest;

TEST_F(ProgramEnd, ClosingTheStartScreenEndsItUnlessHelpIsOnScreen) {
    enum class Help { Never, Shown, Hidden };
    for (const Help help : {Help::Never, Help::Shown, Help::Hidden}) {
        // A fresh platform and program per case, so ended() starts false; the cache path is left
        // empty.
        testing_support::TestPlatform env2;
        app::Program p(env2.platform(), {tree.path("pictora"), tree.path("home"), ""});
        p.start();
        if (help != Help::Never) {
            p.startScreen()->Command3.click();
        }
        if (help == Help::Hidden) {
            p.help()->Command1.click();
        }
        ui::widgetOf(p.startScreen()->form)->close();
        EXPECT_EQ(env2.programEnd.ended(), help != Help::Shown) << static_cast<int>(help);
        if (help == Help::Shown) {
            p.help()->Command1.click();  // hiding the last window ends it too
            EXPECT_TRUE(env2.programEnd.ended());
        }
    }
}

TEST_F(ProgramEnd, HelpCloseBoxAfterTheStartScreenEnds) {
    program.start();
    program.startScreen()->Command3.click();
    ui::widgetOf(program.startScreen()->form)->close();
    EXPECT_FALSE(env.programEnd.ended());
    // The help window was the last one left, so its close box ends the program.
    ui::widgetOf(program.help()->form)->close();
    EXPECT_TRUE(env.programEnd.ended());
}

}  // namespace
