#include "app/run_program.h"

#include "app/install_paths.h"
#include "app/program.h"
#include "base/home_folder.h"
#include "decoder/worker_loader.h"
#include "playlist/module1.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace app {

int runProgram() {
    ui::Application::setUpForProgram();

    ui::RealClock clock;
    ui::PointerCounter pointer;
    // Read once: a profile a colour manager sets later counts from the next start.
    decoder::WorkerLoader loader({decoderProgram(), decoder::kDecodeDeadline, decoder::kMemoryCapMb,
                                  nullptr, ui::screenColourProfile()});
    ui::ProgramEnd programEnd(clock);
    programEnd.onEnd([&loader] {
        loader.endAll();
        ui::ProgramEnd::exitProcess();
    });
    const ui::Platform platform{clock, pointer, ui::Screen::primary(), loader, programEnd};

    Program program(platform,
                    {defaultPictureFolder(), ui::homeFolder(), Module1::defaultListFilePath()});
    program.start();
    return ui::Application::run();
}

}  // namespace app
