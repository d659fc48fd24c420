#pragma once
// A slide that waits for its folder scan on another thread finishes when the scan's end reaches
// the window's events: a tick on the manual clock is followed by that, however busy the machine.

#include "slideshow/frm_main.h"
#include "system/events.h"

namespace testing_support {

inline void finishListing(lumora::slideshow::FrmMain* window) {
    for (int round = 0; round < 100 && window && window->state().waitingForListing(); ++round) {
        window->listing.waitIdle();
        lumora::system::runPendingEvents();
    }
}

}  // namespace testing_support
