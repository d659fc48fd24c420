/*
 * Drives the help window through the whole program, opened by the start screen's Command3. It
 * opens centred at 10500 twips wide, with controls at fixed pixel places. Its Close button only
 * hides it, so reopening shows the same object with its text, scroll and place kept. Its close box
 * drops it, so help() becomes null and the next opening builds a fresh window from the stored
 * text. Opening twice gives one window, and starting the slideshow leaves it open.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>

#include "app_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using HelpWindow = testing_support::ProgramTest;

TEST_F(HelpWindow, OpensCentredWithTheHelpText) {
    program.start();
    program.startScreen()->Command3.click();
    app::Qhelp& h = *program.help();
    EXPECT_EQ(h.form.caption(), "Help");
    EXPECT_TRUE(h.form.visible());
    EXPECT_FLOAT_EQ(h.form.width(), 10500);
    // Centred on the 19200-twip screen: (19200 - 10500) / 2 = 4350 twips.
    EXPECT_FLOAT_EQ(h.form.left(), (kScreenW - 10500) / 2);
    EXPECT_EQ(h.Command1.caption(), "Close ");
    EXPECT_FALSE(h.Text1.wraps());
    const std::string text = h.Text1.text();
    // The title, indented by 50 spaces, must start just after the second line break, so it is the
    // third line of the text.
    EXPECT_EQ(text.find(std::string(50, ' ') + "Lumora Help"),
              text.find('\n', text.find('\n') + 1) + 1);
    EXPECT_NE(text.find("share/lumora/pictora"), std::string::npos);
}

// Pixels at 15 twips each on the test screen; the controls stay put when the window is resized.
TEST_F(HelpWindow, ControlsSitWhereTheyBelongWhateverTheWindowSize) {
    program.start();
    program.startScreen()->Command3.click();
    app::Qhelp& h = *program.help();
    QWidget& window = *ui::widgetOf(h.form);
    // At 15 twips a pixel: 10500 / 15 = 700 and 9690 / 15 = 646.
    EXPECT_EQ(window.size(), QSize(700, 646));  // 10500 x 9690 twips
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(128, 128, 255));
    const QWidget& text = *ui::widgetOf(h.Text1);
    EXPECT_EQ(text.font().family(), "Liberation Sans");
    EXPECT_EQ(text.font().pointSizeF(), 12);
    EXPECT_TRUE(text.font().bold());
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(128, 128, 255));
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(255, 255, 255));
    const QWidget& close = *ui::widgetOf(h.Command1);
    EXPECT_EQ(close.font().family(), "Liberation Sans");
    EXPECT_EQ(close.font().pointSizeF(), 8.25);
    EXPECT_FALSE(close.font().bold());
    // The opening size first, then one smaller and one larger; the controls' geometry must come
    // out the same for all three.
    for (const QSize size : {window.size(), QSize(300, 200), QSize(1200, 900)}) {
        window.resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        EXPECT_EQ(text.geometry(), QRect(16, 64, 681, 561));
        EXPECT_EQ(close.geometry(), QRect(624, 616, 89, 25));  // past the right edge by 13
    }
}

TEST_F(HelpWindow, OpenHelpTwiceGivesOneWindow) {
    program.start();
    program.startScreen()->Command3.click();
    app::Qhelp* first = program.help();
    program.startScreen()->Command3.click();
    EXPECT_EQ(program.help(), first);
}

TEST_F(HelpWindow, CloseThenOpenKeepsEditsScrollSizeAndPlace) {
    program.start();
    program.startScreen()->Command3.click();
    app::Qhelp* h = program.help();
    std::string notes;
    // Forty more lines make the text long enough to scroll down by 5.
    for (int i = 0; i < 40; ++i) {
        notes += "\nmy own note";
    }
    h->Text1.setText(h->Text1.text() + notes);
    QCoreApplication::processEvents();  // lets the text box lay out its lines
    h->Text1.setVerticalScroll(5);
    ASSERT_EQ(h->Text1.verticalScroll(), 5);
    // Left 600, top 900, 12000 by 9000 twips, all to be found again after the hide and reopen.
    h->form.move(600, 900, 12000, 9000);
    h->Command1.click();
    EXPECT_FALSE(h->form.visible());
    program.startScreen()->Command3.click();
    EXPECT_EQ(program.help(), h);
    EXPECT_TRUE(h->form.visible());
    EXPECT_NE(h->Text1.text().find("my own note"), std::string::npos);
    EXPECT_EQ(h->Text1.verticalScroll(), 5);
    EXPECT_FLOAT_EQ(h->form.left(), 600);
    EXPECT_FLOAT_EQ(h->form.width(), 12000);
}

TEST_F(HelpWindow, CloseBoxThenOpenGivesTheStoredTextAgain) {
    program.start();
    program.startScreen()->Command3.click();
    program.help()->Text1.setText("scribbled over");
    // close() goes through the window's close event, the path of the close box, unlike Command1.
    ui::widgetOf(program.help()->form)->close();
    EXPECT_EQ(program.help(), nullptr);
    program.startScreen()->Command3.click();
    EXPECT_NE(program.help()->Text1.text().find("Lumora Help"), std::string::npos);
    // A fresh window: scrolled to the top and centred again, the move made before is gone.
    EXPECT_EQ(program.help()->Text1.verticalScroll(), 0);
    EXPECT_FLOAT_EQ(program.help()->form.left(), (kScreenW - 10500) / 2);
}

TEST_F(HelpWindow, StaysOpenWhenTheSlideshowStarts) {
    program.start();
    program.startScreen()->Command3.click();
    program.startScreen()->Command1.click();
    EXPECT_TRUE(program.help()->form.visible());
    EXPECT_TRUE(program.slideshow()->form.visible());
}

}  // namespace
