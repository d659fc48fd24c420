#include "app/run_program.h"

#include "app/install_paths.h"
#include "app/program.h"
#include "app/resources.h"
#include "base/home_folder.h"
#include "decoder/worker_pool.h"
#include "playlist/module1.h"
#include "system/bus_screen_keeper.h"
#include "system/x11_screen_keeper.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/own_pictures.h"

namespace lumora::app {

void startReadingOwnPictures() {
    ui::preloadOwnPicture(resource::background);
}

int runProgram(const std::optional<std::string>& pictureFolder) {
    ui::Application::setUpForProgram();
    ui::preloadOwnPicture(resource::icon);

    system::RealClock clock;
    system::PointerCounter pointer;
    // Read once: a profile a colour manager sets later counts from the next start.
    decoder::WorkerLoader loader({decoderProgram(), decoder::kDecodeDeadline, decoder::kMemoryCapMb,
                                  nullptr, ui::screenColourProfile()});
    system::ProgramEnd programEnd(clock);
    programEnd.onEnd([&loader] {
        loader.endAll();
        system::ProgramEnd::exitProcess();
    });
    // Every route that keeps the screen on is held at once: the desktop's services on the
    // session bus and the X server's own saver. The Wayland idle inhibitor follows the show's own
    // surface and so lives with its window.
    system::ScreenKeepers screenKeepers;
    screenKeepers.add(std::make_unique<system::BusScreenKeeper>());
    if (auto x11 = system::x11ScreenKeeper(clock)) {
        screenKeepers.add(std::move(x11));
    }
    const system::Platform platform{
        clock, pointer, system::Screen::primary(), loader, programEnd, {}, screenKeepers};

    Program program(platform, {pictureFolder.value_or(defaultPictureFolder()), base::homeFolder(),
                               playlist::Module1::defaultListFilePath()});
    program.start();
    return ui::Application::run();
}

}  // namespace lumora::app
