#pragma once
// The X server's own screen saver kept off: suspended through the MIT-SCREEN-SAVER extension
// while held (which also holds off its display power saving, and ends by itself when the
// program's connection goes), and reset every 30 s for the daemons that watch the server's idle
// time instead of its saver.

#include <functional>
#include <memory>

#include "system/clock.h"
#include "system/screen_keeper.h"

namespace lumora::system {

// What the keeper asks of the X server; each request goes out without waiting for a reply.
struct X11SaverRequests {
    std::function<void(bool)> suspend;
    std::function<void()> reset;
};

class X11ScreenKeeper : public ScreenKeeper {
  public:
    static constexpr int kResetIntervalMs = 30000;

    X11ScreenKeeper(Clock& clock, X11SaverRequests requests);
    void hold(bool held) override;

  private:
    X11SaverRequests requests_;
    Timer heartbeat_;
    bool held_ = false;
};

// The keeper on the application's own X connection; null when the program does not run on X11.
// A server without the extension gets a keeper that says so once on standard error.
std::unique_ptr<ScreenKeeper> x11ScreenKeeper(Clock& clock);

}  // namespace lumora::system
