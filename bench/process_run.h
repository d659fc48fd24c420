#pragma once
// Runs another program and reports its wall time, peak resident memory and standard output.

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double ms = 0;         // from its start to its end, as the launcher saw them
    double maxRssMb = 0;   // peak resident memory of the process
    int exitStatus = -1;   // -1 when it did not end normally
    std::string output;    // standard output, when captured
    double startedMs = 0;  // just before the launcher was started, on the monotonic clock
};

// The small launcher (lumora_measure_launch) that every program is run through.
void setLauncher(const std::string& path);
ProcessRun runProcess(const std::vector<std::string>& argv, bool captureOutput = false);
double monotonicMs();

}  // namespace bench
