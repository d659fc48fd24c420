#pragma once
// The toolkit's application object: made once, before any window, and the event loop that runs
// the program until it ends.

#include <future>
#include <memory>

class QApplication;

namespace lumora::ui {

class Application {
  public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Names the program and leaves it to the program to decide when it ends: closing its last
    // window does not end it. Works on whichever application object exists.
    static void setUpForProgram();
    static int run();

  private:
    // The font configuration is read on a thread of its own while the application object
    // connects to the display, instead of by the first window with text.
    std::future<void> fontConfiguration_;
    std::unique_ptr<QApplication> application_;
};

}  // namespace lumora::ui
