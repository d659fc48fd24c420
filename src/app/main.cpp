// Starts the program on its start screen, on the sample collection or on the folder or picture
// named on the command line. The command line is read before the display is touched.
#include <cstdio>

#include "app/command_line.h"
#include "app/run_program.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    const lumora::base::Result<lumora::app::CommandLine> line =
        lumora::app::readCommandLine(argc, argv);
    if (!line.ok()) {
        std::fputs(lumora::app::refusalLine(line.error()).c_str(), stderr);
        return lumora::app::kBadArgumentStatus;
    }
    if (line.value().answer) {
        std::fputs(line.value().answer->c_str(), stdout);
        return 0;
    }
    lumora::app::startReadingOwnPictures();
    lumora::ui::Application application(argc, argv);
    return lumora::app::runProgram(line.value().pictureFolder);
}
