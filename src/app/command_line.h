#pragma once
// The program's command line: no argument, or the path of a folder or a picture whose folder
// the show uses instead of the sample collection; `--help` and `--version`. Read before any
// window or display is touched, so a bad argument gets its answer and nothing else happens.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace lumora::app {

// What a command line the program takes asks for: a show, or an answer printed instead.
struct CommandLine {
    // For standard output instead of a show (the help, the version); the program then ends
    // with status 0. None to run the show.
    std::optional<std::string> answer;
    // The show's picture folder for this run, absolute and resolved as the file system resolves
    // it (no symbolic link, no "..", as the file system's bytes); none for the sample
    // collection.
    std::optional<std::string> pictureFolder;
};

// The exit status for an argument the program cannot take.
constexpr int kBadArgumentStatus = 2;

// `args` without the program's name, as the bytes the program was given; relative paths are
// taken against `workingFolder`. A failure names the argument and why the program cannot take
// it; refusalLine() makes the line for standard error.
base::Result<CommandLine> readCommandLine(const std::vector<std::string>& args,
                                          const std::string& workingFolder);

// The same for main()'s arguments and the process's working folder.
base::Result<CommandLine> readCommandLine(int argc, char** argv);

// The folder an absolute path names its last part in: "/" for a name directly in the root.
std::string folderOf(const std::string& absolutePath);

// A refusal as printed on standard error: one line that names the program.
std::string refusalLine(const std::string& why);

}  // namespace lumora::app
