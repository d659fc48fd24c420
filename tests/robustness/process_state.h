#pragma once
// What the process holds: the resident-memory peak around one step and a watchdog against hangs.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "support/memory_probe.h"

namespace robustness {

// Resets the kernel's resident-memory peak (VmHWM) so that the growth of one step is read as
// the new peak less the resident size before it.
class PeakMemory {
  public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        startKb_ = memory_probe::statusKb("VmRSS");
    }
    long growthKb() const { return memory_probe::statusKb("VmHWM") - startKb_; }

  private:
    long startKb_;
};

// Kills the test program with SIGALRM if a step hangs, so that a blocked open shows as a
// failure at once instead of at the suite's time limit.
class HangWatchdog {
  public:
    explicit HangWatchdog(unsigned seconds) { alarm(seconds); }
    ~HangWatchdog() { alarm(0); }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;
};

}  // namespace robustness
