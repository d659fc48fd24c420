#pragma once
// The real program run as a user runs it: an installed layout whose sample collection is the
// given pictures, the start screen, one second a slide typed into its seconds box, Start, the
// whole show, then Esc. Reports the peak resident memory of the program and, beside it, of its
// decoder workers, each read from its own status just before Esc (a reaped child's peak would
// pass to its parent and fold the two together).

#include <filesystem>
#include <string>

namespace bench {

struct WholeShowPeaks {
    double programMb = -1;
    double workerMb = -1;  // the largest worker's
    std::string failure;   // empty when the show ran and the program ended with status 0
};

WholeShowPeaks runWholeShow(const std::filesystem::path& buildBin,
                            const std::filesystem::path& pictures,
                            const std::filesystem::path& work, int slides);

}  // namespace bench
