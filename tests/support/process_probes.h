#pragma once
// What the process holds and who it runs as: its resident memory around a piece of work, a
// watchdog against hangs, and a way for a root test run to lose its rights for a while.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "support/without_root_rights.h"

namespace testing_support {

inline long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// How far the peak rose above the resident size at the start, in KiB.
template <class Work>
long peakGrowthKb(Work&& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS");
    work();
    return statusKb("VmHWM") - before;
}

// Resets the kernel's resident-memory peak (VmHWM) so that the growth of one step is read as
// the new peak less the resident size before it.
class PeakMemory {
  public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        startKb_ = statusKb("VmRSS");
    }
    long growthKb() const { return statusKb("VmHWM") - startKb_; }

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

}  // namespace testing_support
