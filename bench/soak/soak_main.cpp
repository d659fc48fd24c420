// Soak: a long slideshow on the manual clock. Prints the ticks run, the time taken and the
// resident memory after the first pass and at the end, as a ratio of the two.
//   lumora-soak [ticks] [delay ms]
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "folder_host.h"
#include "formats/in_process_loader.h"
#include "slideshow/frm_main.h"
#include "soak_pictures.h"
#include "system/keys.h"
#include "system/platform.h"

using namespace lumora;

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The tree lives in a fresh temporary folder, removed at the end.
struct TempFolder {
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "lumora-soak-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// What the playlist's entries hold, so that its own growth can be told from a leak.
long playlistKb(const base::StringList& files) {
    size_t bytes = 0;
    for (int i = 0; i < files.count(); ++i) {
        const size_t length = files.entry(i).size();
        bytes += sizeof(std::string) + (length > 15 ? length + 1 : 0);
    }
    return static_cast<long>(bytes / 1024);
}

double mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const long ticks = argc > 1 ? std::atol(argv[1]) : 100000;
    const int delayMs = argc > 2 ? std::atoi(argv[2]) : 600;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TempFolder temp;
    const int files = soak::writePictureTree(temp.path + "/pictures");
    bench::FolderHost host(temp.path + "/pictures", temp.path + "/cache/TEST.TXT");

    system::ManualClock clock;
    system::PointerCounter pointer;
    formats::InProcessLoader loader;
    system::ProgramEnd programEnd(clock);
    system::Platform platform{clock, pointer, system::Screen::fromPixels(1280, 1024), loader,
                              programEnd};
    auto window = slideshow::FrmMain::create(platform, host, delayMs);
    window->listingPatience = std::chrono::hours(1);  // each rescan ends within its tick
    window->show();
    window->Form_KeyDown(system::key::F8, 0);  // the file name caption too
    window->Form_KeyDown(system::key::F7, 0);  // and the remaining-time estimate

    const auto started = std::chrono::steady_clock::now();
    long firstPassKb = -1;
    int firstPassEntries = 0;
    long firstPlaylistKb = 0;
    long tenthKb = -1;  // once the allocator and the toolkit's caches have settled
    for (long tick = 1; tick <= ticks; ++tick) {
        clock.advance(delayMs);
        // The first pass ends when the tick at the end of the playlist scans the tree again.
        if (tick == 1) {
            firstPassEntries = window->files.count();
        } else if (firstPassKb < 0 && window->files.count() != firstPassEntries) {
            QCoreApplication::processEvents();  // the first paint belongs to the first pass
            firstPassKb = residentKb();
            firstPlaylistKb = playlistKb(window->files);
        }
        if (tick % (ticks / 10 > 0 ? ticks / 10 : 1) == 0) {
            if (tenthKb < 0) {
                tenthKb = residentKb();
            }
            std::printf("  tick %7ld: RSS %.1f MB, playlist %d entries\n", tick, mb(residentKb()),
                        window->files.count());
            std::fflush(stdout);
        }
        if (tick % 64 == 0) {
            QCoreApplication::processEvents();  // paints and deferred deletes, as the loop would
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long endKb = residentKb();

    std::printf("files in tree:           %d (one of them not a picture)\n", files);
    std::printf("slide ticks:             %ld at %d ms\n", ticks, delayMs);
    std::printf("time taken:              %.1f s (%.3f ms per tick)\n", seconds,
                seconds * 1000.0 / static_cast<double>(ticks));
    std::printf("playlist after 1st pass: %d entries\n", firstPassEntries);
    std::printf("playlist at the end:     %d entries (bound %d)\n", window->files.count(),
                slideshow::kPlaylistBound);
    std::printf("RSS after first pass:    %.1f MB\n", mb(firstPassKb));
    std::printf("RSS at the end:          %.1f MB\n", mb(endKb));
    std::printf("RSS end / first pass:    %.3f\n",
                static_cast<double>(endKb) / static_cast<double>(firstPassKb));
    std::printf("RSS end / at a tenth:    %.3f\n",
                static_cast<double>(endKb) / static_cast<double>(tenthKb));
    const long playlistGrowthKb = playlistKb(window->files) - firstPlaylistKb;
    std::printf("playlist's own growth:   %.2f MB\n", mb(playlistGrowthKb));
    std::printf("growth beyond it:        %.2f MB (%.1f%% of the first-pass RSS)\n",
                mb(endKb - firstPassKb - playlistGrowthKb),
                100.0 * static_cast<double>(endKb - firstPassKb - playlistGrowthKb) /
                    static_cast<double>(firstPassKb));
    window.reset();
    return 0;
}
