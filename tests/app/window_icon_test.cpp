/*
 * Checks that the start screen, help, slideshow and chooser windows each show the program's 16 x
 * 16 icon resource. The chooser only exists after the first slide has run.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "app/resources.h"
#include "app_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using WindowIcon = testing_support::ProgramTest;

// Renders the icon at 16 x 16 and converts it to ARGB32, the format the expected image is also
// converted to, so that QImage equality compares pixels and not formats.
QImage iconOf(const QWidget* window) {
    return window->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// All four windows, the ones made later included, carry the program's 16 x 16 icon.
TEST_F(WindowIcon, EveryWindowCarriesTheProgramIcon) {
    tree.picture("pictora/a.bmp", 40, 30);
    program.start();
    program.startScreen()->Command3.click();
    program.startScreen()->Command1.click();
    after(7000);  // the first slide makes the chooser
    ASSERT_NE(program.chooser(), nullptr);

    const QImage expected =
        QImage(QString::fromLatin1(app::resource::icon)).convertToFormat(QImage::Format_ARGB32);
    // Guards the comparison: a resource of any other size would make every window below fail for
    // the wrong reason.
    ASSERT_EQ(expected.size(), QSize(16, 16));
    const struct {
        const char* name;
        const QWidget* window;
    } windows[] = {
        {"Form1", ui::widgetOf(program.startScreen()->form)},
        {"Qhelp", ui::widgetOf(program.help()->form)},
        {"frmMain", ui::widgetOf(program.slideshow()->form)},
        {"frmLoad", ui::widgetOf(program.chooser()->form)},
    };
    for (const auto& w : windows) {
        // Tags any failure from the two checks below with the window's name.
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(w.window->windowIcon().isNull());
        EXPECT_EQ(iconOf(w.window), expected);
    }
}

}  // namespace
