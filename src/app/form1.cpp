/*
 * Builds the start screen's window and controls and places them in twips. It wires the two buttons
 * and the close box to the owner's actions and sizes the window to nearly fill the screen. show()
 * centres the window and gives Start the focus; Start hides it and hands the parsed seconds to the
 * owner.
 */
#include "app/form1.h"

#include "app/first_delay.h"
#include "app/resources.h"

namespace lumora::app {

Form1::Form1(const system::Platform& platform, Actions actions)
    : form(platform, ui::Window::Border::FixedTool, "    Lumora 100 Photo Collection"),
      Command1(form, "Start"),
      Command3(form, "Open Help"),
      Label1(form, "If desired enter number of seconds to diplay each photo"),
      Text1(form, ui::TextBox::Kind::SingleLine),
      Label2(form, "ESC Closes Program"),
      actions_(std::move(actions)) {
    form.setBackground(ui::rgb(192, 255, 255));
    form.setBackgroundPicture(resource::background);
    Command1.move(7320, 5280, 1455, 375);
    Command3.move(7320, 6720, 1455, 375);
    Label1.move(120, 8520, 5655, 255);
    Label1.setFont(ui::Font::serif(12, true));
    Label1.setColours(ui::colour::highlightText, ui::colour::menuText);
    Text1.move(5880, 8520, 495, 285);
    // "0" reads as the standard delay, so a box left untouched starts the show at its default
    // pace.
    Text1.setText("0");
    Label2.move(12480, 7680, 1935, 255);
    Label2.setFont(ui::Font::serif(9.75f, true));
    Label2.setColours(ui::colour::highlightText, ui::colour::windowText);

    Command1.onClick([this] { Command1_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    form.onCloseBox([this] { actions_.closed(); });
    Form_Load();
}

void Form1::Form_Load() {
    const system::Screen& screen = form.screen();
    // The window is 100 twips short of the screen in each direction.
    form.resize(screen.widthTwips - 100, screen.heightTwips - 100);
}

void Form1::show() {
    form.centreOnScreen();
    form.show();
    Command1.takeKeyboardFocus();
}

void Form1::Command1_Click() {
    // The start screen is hidden before start(), so it is already off screen when the slideshow
    // window is made.
    form.hide();
    actions_.start(firstDelayFromSecondsBox(Text1.text()));
}

void Form1::Command3_Click() {
    actions_.openHelp();
}

}  // namespace lumora::app
