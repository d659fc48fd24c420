/*
 * Checks the start screen (Form1) through the whole program: its size and place, 100 twips less
 * than the 19200 by 15360 screen and centred; each control's pixel geometry, font and colours; the
 * Tab order; the background picture; that Escape is ignored; and that Start hides it and opens the
 * slideshow. The seconds box text goes through firstDelayFromSecondsBox, and the result becomes
 * the slideshow's first timer interval.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/first_delay.h"
#include "app_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using StartScreen = testing_support::ProgramTest;

TEST_F(StartScreen, FillsTheScreenLess100TwipsCentred) {
    program.start();
    app::Form1& s = *program.startScreen();
    EXPECT_EQ(s.form.caption(), "    Lumora 100 Photo Collection");
    // 19200 - 100 = 19100 twips wide; with left at 50 it leaves 50 twips on each side.
    EXPECT_FLOAT_EQ(s.form.width(), kScreenW - 100);
    EXPECT_FLOAT_EQ(s.form.height(), kScreenH - 100);
    EXPECT_FLOAT_EQ(s.form.left(), 50);
    EXPECT_FLOAT_EQ(s.form.top(), 50);
    EXPECT_TRUE(s.form.visible());
    EXPECT_EQ(s.Command1.caption(), "Start");
    EXPECT_EQ(s.Command3.caption(), "Open Help");
    EXPECT_EQ(s.Text1.text(), "0");
    EXPECT_EQ(program.help(), nullptr);
    EXPECT_EQ(program.slideshow(), nullptr);
}

// Pixels at 15 twips each on the test screen.
TEST_F(StartScreen, ControlsSitWhereTheyBelong) {
    program.start();
    app::Form1& s = *program.startScreen();
    const struct {
        const char* name;
        const ui::Control& control;
        QRect pixels;
        const char* family;
        double points;
        bool bold;
    } controls[] = {
        {"Command1", s.Command1, {488, 352, 97, 25}, "Liberation Sans", 8.25, false},
        {"Command3", s.Command3, {488, 448, 97, 25}, "Liberation Sans", 8.25, false},
        {"Label1", s.Label1, {8, 568, 377, 17}, "Liberation Serif", 12, true},
        {"Text1", s.Text1, {392, 568, 33, 19}, "Liberation Sans", 8.25, false},
        {"Label2", s.Label2, {832, 512, 129, 17}, "Liberation Serif", 9.75, true},
    };
    // Each control must sit directly on the form window, at fixed pixels at 15 twips each.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const QWidget& w = *ui::widgetOf(c.control);
        EXPECT_EQ(w.parentWidget(), ui::widgetOf(s.form));
        EXPECT_EQ(w.geometry(), c.pixels);
        EXPECT_EQ(w.font().family(), c.family);
        EXPECT_EQ(w.font().pointSizeF(), c.points);
        EXPECT_EQ(w.font().bold(), c.bold);
    }
    const struct {
        const ui::Label& label;
        const char* caption;
    } labels[] = {
        {s.Label1, "If desired enter number of seconds to diplay each photo"},
        {s.Label2, "ESC Closes Program"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.caption);
        const auto& shown = static_cast<const QLabel&>(*ui::widgetOf(l.label));
        EXPECT_EQ(shown.text().toStdString(), l.caption);
        // The labels fill their own background black with white text over the light cyan window.
        EXPECT_TRUE(shown.autoFillBackground());
        EXPECT_EQ(shown.palette().color(QPalette::Window), QColor(0, 0, 0));
        EXPECT_EQ(shown.palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }
    EXPECT_EQ(ui::widgetOf(s.form)->palette().color(QPalette::Window), QColor(192, 255, 255));
}

// Start holds the focus when the window opens; Tab goes round the three controls only.
TEST_F(StartScreen, TabGoesStartOpenHelpSecondsBoxAndRoundAgain) {
    program.start();
    app::Form1& s = *program.startScreen();
    QWidget* window = ui::widgetOf(s.form);
    // The window is activated and events are run so that focus is settled before any Tab is sent.
    window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window);
    ASSERT_EQ(QApplication::focusWidget(), ui::widgetOf(s.Command1));
    // Tab from Start goes to Open Help, then the seconds box, then back to Start; the labels are
    // never reached.
    for (QWidget* next :
         {ui::widgetOf(s.Command3), ui::widgetOf(s.Text1), ui::widgetOf(s.Command1)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(StartScreen, BackgroundPictureFromTheTopLeftAndLightCyanBeyond) {
    // A 1920 by 1200 screen, large enough to sample the window beyond the picture's edges.
    testing_support::TestPlatform large(1920, 1200);
    app::Program p(large.platform(), {tree.path("pictora"), tree.path("home"), ""});
    p.start();
    const QImage shot = ui::widgetOf(p.startScreen()->form)->grab().toImage();
    // The grab must reach past the farthest points sampled below.
    ASSERT_GT(shot.width(), 1355);
    ASSERT_GT(shot.height(), 907);
    // A point below the picture and one right of it show the window's light cyan; a point up and
    // to the left lies on the picture.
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
    // The same -6 pointer value a new show sets after the chooser.
    EXPECT_EQ(env.pointer.value(), -6);
    EXPECT_EQ(program.chooser(), nullptr);  // made only when the first tick needs a folder
}

// Any text that is not a whole positive number gives the 7000 ms default: "0", blanks, letters,
// "2.5" and "-3". Blanks around digits are allowed, 64 seconds gives 64000, and 65 or more, even a
// number too large for any integer type, is capped at 64900.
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
    // "2" gives 2000 ms as the show's first interval.
    EXPECT_EQ(program.slideshow()->Timer1.interval(), 2000);
}

}  // namespace
