#pragma once
// Peak resident memory of this process across a piece of work: resets the kernel's high-water
// mark first, so an earlier, larger peak does not hide this one.

#include <fstream>
#include <string>

namespace memory_probe {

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

}  // namespace memory_probe
