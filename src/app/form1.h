#pragma once
// The start screen: a large window with the collection's picture, Start and Open Help, and the
// seconds box that sets the first slide delay.

#include <functional>

#include "ui/controls.h"
#include "ui/window.h"

namespace lumora::app {

class Form1 {
  public:
    struct Actions {
        std::function<void(int firstDelayMs)> start;
        std::function<void()> openHelp;
        std::function<void()> closed;  // the close box, before Start
    };

    Form1(const system::Platform& platform, Actions actions);

    void show();
    void Command1_Click();  // Start
    void Command3_Click();  // Open Help

    ui::Window form;
    ui::Button Command1;
    ui::Button Command3;
    ui::Label Label1;
    ui::TextBox Text1;
    ui::Label Label2;

  private:
    void Form_Load();
    Actions actions_;
};

}  // namespace lumora::app
