#pragma once
// A slideshow window on the real platform, its folder given directly: what the benchmarks and
// their child probes drive.

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "app/install_paths.h"
#include "decoder/worker_pool.h"
#include "folder_host.h"
#include "slideshow/frm_main.h"
#include "system/platform.h"

using namespace lumora;

namespace bench {

template <class ClockType>
struct ShowRig {
    ShowRig(const std::string& folder, const std::string& listFile, int firstDelayMs = 7000)
        : host(folder, listFile) {
        window = slideshow::FrmMain::create(
            system::Platform{clock, pointer, system::Screen::primary(), loader, programEnd}, host,
            firstDelayMs);
        window->listingPatience = std::chrono::hours(1);  // the scan is part of the timed tick
        window->show();
        QApplication::processEvents();
    }
    // One slide: the tick, then the paint it causes (timed apart, in paintMs).
    void tick() {
        window->Timer1_Timer();
        const auto start = std::chrono::steady_clock::now();
        QApplication::processEvents();
        paintMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    double paintMs = 0;

    ClockType clock;
    system::PointerCounter pointer;
    // Pictures decoded by the confined worker, as in the program.
    decoder::WorkerLoader loader{
        {app::decoderProgram(), decoder::kDecodeDeadline, decoder::kMemoryCapMb, nullptr, {}}};
    system::ProgramEnd programEnd{clock};
    FolderHost host;
    std::shared_ptr<slideshow::FrmMain> window;
};

}  // namespace bench
