/*
 * Lays out the help window, fills its text box from the compiled-in help resource, wires Close to
 * hiding the window and wires the close box to the owner's closed action.
 */
#include "app/qhelp.h"

#include "app/resources.h"

namespace lumora::app {

Qhelp::Qhelp(const system::Platform& platform, Actions actions)
    : form(platform, ui::Window::Border::Sizable, "Help"),
      Text1(form, ui::TextBox::Kind::MultiLineScrolled),
      Command1(form, "Close "),
      actions_(std::move(actions)) {
    const ui::Rgb periwinkle = ui::rgb(128, 128, 255);
    form.setBackground(periwinkle);
    form.setClientSize(10500, 9690);
    Text1.move(240, 960, 10215, 8415);
    Text1.setColours(ui::colour::windowBackground, periwinkle);
    Text1.setFont(ui::Font::sans(12, true));
    Text1.setText(resource::text(resource::helpText));
    Command1.move(9360, 9240, 1335, 375);
    Command1.onClick([this] { Command1_Click(); });
    form.onCloseBox([this] { actions_.closed(); });
}

void Qhelp::show() {
    // The window is centred only once, so a later show keeps the place the user moved it to.
    if (!placed_) {
        form.centreOnScreen();
        placed_ = true;
    }
    form.show();
}

void Qhelp::Command1_Click() {
    // The window is hidden before the action runs, so an owner that checks whether it is still
    // visible already sees it gone.
    form.hide();
    actions_.hidden();
}

}  // namespace lumora::app
