// Starts the program on its start screen, on the sample collection or on the folder or picture
// named on the command line. The command line is read before the display is touched.
#include <cstdio>

#include "app/command_line.h"
#include "app/run_program.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    const lumora::app::CommandLine line = lumora::app::readCommandLine(argc, argv);
    if (!line.run) {
        std::fputs(line.out.c_str(), stdout);
        std::fputs(line.err.c_str(), stderr);
        return line.exitStatus;
    }
    lumora::ui::Application application(argc, argv);
    return lumora::app::runProgram(line.pictureFolder);
}
