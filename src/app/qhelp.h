#pragma once
// The help window: a fixed page of help in a scrollable, editable text box and a Close button
// that hides the window, keeping whatever the user scrolled to or typed.

#include <functional>

#include "ui/controls.h"
#include "ui/window.h"

namespace lumora::app {

class Qhelp {
  public:
    struct Actions {
        std::function<void()> hidden;  // Close
        std::function<void()> closed;  // the close box: the owner destroys the window
    };

    Qhelp(const system::Platform& platform, Actions actions);

    // Shown centred the first time after creation, where it was left afterwards.
    void show();
    void Command1_Click();

    ui::Window form;
    ui::TextBox Text1;
    ui::Button Command1;

  private:
    Actions actions_;
    bool placed_ = false;
};

}  // namespace lumora::app
