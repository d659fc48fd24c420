#include <gtest/gtest.h>

#include <QTest>

#include "app/first_delay.h"
#include "app_fixture.h"
#include "ui/widget_access.h"

namespace {

using StartScreen = testing_support::ProgramTest;

TEST_F(StartScreen, FillsTheScreenLess100TwipsCentred) {
    program.start();
    app::Form1& s = *program.startScreen();
    EXPECT_EQ(s.form.caption(), "    Lumora 100 Photo Collection");
    EXPECT_FLOAT_EQ(s.form.width(), kScreenW - 100);
    EXPECT_FLOAT_EQ(s.form.height(), kScreenH - 100);
    EXPECT_FLOAT_EQ(s.form.left(), 50);
    EXPECT_FLOAT_EQ(s.form.top(), 50);
    EXPECT_TRUE(s.form.visible());
    EXPECT_EQ(s.Command1.caption(), "Start");
    EXPECT_EQ(s.Command3.caption(), "Open Help");
    EXPECT_EQ(s.Text1.text(), "0");
    EXPECT_TRUE(ui::widgetOf(s.Command1)->hasFocus() || !ui::widgetOf(s.form)->isActiveWindow());
    EXPECT_EQ(program.help(), nullptr);
    EXPECT_EQ(program.slideshow(), nullptr);
}

TEST_F(StartScreen, BackgroundPictureFromTheTopLeftAndLightCyanBeyond) {
    testing_support::TestPlatform large(1920, 1200);
    app::Program p(large.platform(), {tree.path("pictora"), tree.path("home"), ""});
    p.start();
    const QImage shot = ui::widgetOf(p.startScreen()->form)->grab().toImage();
    ASSERT_GT(shot.width(), 1355);
    ASSERT_GT(shot.height(), 907);
    EXPECT_EQ(shot.pixelColor(1300, 950), QColor(192, 255, 255));
    EXPECT_EQ(shot.pixelColor(1400, 100), QColor(192, 255, 255));
    EXPECT_NE(shot.pixelColor(1000, 100), QColor(192, 255, 255));
}

TEST_F(StartScreen, EscapeDoesNothing) {
    program.start();
    QTest::keyClick(ui::widgetOf(program.startScreen()->form), Qt::Key_Escape);
    EXPECT_FALSE(env.programEnd.ended());
    EXPECT_TRUE(program.startScreen()->form.visible());
}

TEST_F(StartScreen, StartHidesItAndOpensTheSlideshow) {
    program.start();
    program.startScreen()->Command1.click();
    EXPECT_FALSE(program.startScreen()->form.visible());
    ASSERT_NE(program.slideshow(), nullptr);
    EXPECT_TRUE(program.slideshow()->form.visible());
    EXPECT_EQ(env.pointer.value(), -6);
    EXPECT_EQ(program.chooser(), nullptr);  // made only when the first tick needs a folder
}

TEST(SecondsBox, WholeSecondsSetTheFirstDelay) {
    const struct {
        const char* text;
        int delayMs;
    } cases[] = {
        {"0", 7000},
        {"", 7000},
        {"  ", 7000},
        {"abc", 7000},
        {"2.5", 7000},
        {"-3", 7000},
        {"1", 1000},
        {" 3 ", 3000},
        {"65", 64900},
        {"64", 64000},
        {"99999999999999999999", 64900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::firstDelayFromSecondsBox(c.text), c.delayMs) << '"' << c.text << '"';
    }
}

TEST_F(StartScreen, TypedSecondsReachTheSlideshow) {
    program.start();
    program.startScreen()->Text1.setText("2");
    program.startScreen()->Command1.click();
    EXPECT_EQ(program.slideshow()->Timer1.interval(), 2000);
}

}  // namespace
