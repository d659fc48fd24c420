/*
 * Provides one shared do-nothing keeper for platforms without one, and a composite that passes
 * each hold or release to its keepers in the order they were added.
 */
#include "system/screen_keeper.h"

namespace lumora::system {

namespace {

class NoScreenKeeper : public ScreenKeeper {
  public:
    void hold(bool /*held*/) override {}
};

}  // namespace

ScreenKeeper& ScreenKeeper::none() {
    static NoScreenKeeper keeper;
    return keeper;
}

void ScreenKeepers::hold(bool held) {
    for (const std::unique_ptr<ScreenKeeper>& keeper : keepers_) {
        keeper->hold(held);
    }
}

}  // namespace lumora::system
