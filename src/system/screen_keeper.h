#pragma once
// Keeps the screen on (no blanking, no locking, no display power saving) while the show runs.
// No one way reaches every desktop: the session bus services, the X server's own screen saver
// and the Wayland idle inhibitor are each a keeper, and the program holds them all at once.

#include <memory>
#include <vector>

namespace lumora::system {

class ScreenKeeper {
  public:
    virtual ~ScreenKeeper() = default;
    // Holding what is held, or letting go of what is not, does nothing. Never waits on the
    // desktop: requests go out asynchronously. A way that is missing or fails says so once on
    // standard error, and the show runs on without it.
    virtual void hold(bool held) = 0;

    // The keeper of a platform that has none (most tests): holding does nothing.
    static ScreenKeeper& none();
};

// Several keepers held and let go together.
class ScreenKeepers : public ScreenKeeper {
  public:
    void add(std::unique_ptr<ScreenKeeper> keeper) { keepers_.push_back(std::move(keeper)); }
    void hold(bool held) override;

  private:
    std::vector<std::unique_ptr<ScreenKeeper>> keepers_;
};

}  // namespace lumora::system
