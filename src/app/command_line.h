#pragma once
// The program's command line: no argument, or the path of a folder or a picture whose folder
// the show uses instead of the sample collection; `--help` and `--version`. Read before any
// window or display is touched, so a bad argument gets its answer and nothing else happens.

#include <optional>
#include <string>
#include <vector>

namespace lumora::app {

struct CommandLine {
    bool run = true;  // false: print and end with `exitStatus`
    int exitStatus = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error, one line
    // The show's picture folder for this run, absolute, as the file system's bytes; none for
    // the sample collection.
    std::optional<std::string> pictureFolder;
};

// The exit status for an argument the program cannot take.
constexpr int kBadArgumentStatus = 2;

// `args` without the program's name, as the bytes the program was given; relative paths are
// taken against `workingFolder`.
CommandLine readCommandLine(const std::vector<std::string>& args, const std::string& workingFolder);

// The same for main()'s arguments and the process's working folder.
CommandLine readCommandLine(int argc, char** argv);

}  // namespace lumora::app
