#pragma once
// What the windows get from the platform, bundled so that the program and the tests can each
// supply their own: the clock, the pointer counter, the screen, the picture loader and the way
// to end the program, how the chooser's lists read a folder, and what keeps the screen on.

#include <functional>

#include "system/clock.h"
#include "system/folder_listing.h"
#include "system/picture_loader.h"
#include "system/pointer.h"
#include "system/screen.h"
#include "system/screen_keeper.h"

namespace lumora::system {

// Ends the program at once: no window's close handling runs and no further event is handled.
// The program exits the process; a test installs a handler and observes the call.
class ProgramEnd {
  public:
    explicit ProgramEnd(Clock& clock) : clock_(clock) {}
    void end();
    bool ended() const { return ended_; }
    void onEnd(std::function<void()> handler) { handler_ = std::move(handler); }

    static void exitProcess();  // the program's handler

  private:
    Clock& clock_;
    bool ended_ = false;
    std::function<void()> handler_;
};

struct Platform {
    Clock& clock;
    PointerCounter& pointer;
    Screen screen;
    PictureLoader& loader;
    ProgramEnd& programEnd;
    FolderReading folders{};
    ScreenKeeper& screenKeeper = ScreenKeeper::none();  // held while the show runs
};

}  // namespace lumora::system
