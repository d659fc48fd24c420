#pragma once
// The real program run as a user runs it: an installed layout whose sample collection is the
// given pictures, the start screen, one second a slide typed into its seconds box, Start, the
// whole show, then Esc. Reports the peak resident memory of the program and, beside it, of its
// decoder workers, each read from its own status just before Esc (a reaped child's peak would
// pass to its parent and fold the two together).

#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct WholeShowPeaks {
    double programMb = -1;
    double workerMb = -1;  // the largest worker's
    std::string failure;   // empty when the show ran and the program ended with status 0
};

// A field of a process's status in MB ("VmHWM" its peak, "VmRSS" its present resident memory);
// -1 when it cannot be read.
double statusMb(const std::string& pid, const std::string& field);
// This process's environment with a home of its own below `work`, the list file's folder in it.
QProcessEnvironment homeIn(const std::filesystem::path& work);
// Key presses through xdotool, 80 ms apart; false when it fails.
bool pressKeys(const QStringList& names);
// The processes `pid` has started, as their ids.
std::vector<std::string> childrenOf(const std::string& pid);

WholeShowPeaks runWholeShow(const std::filesystem::path& buildBin,
                            const std::filesystem::path& pictures,
                            const std::filesystem::path& work, int slides);

}  // namespace bench
