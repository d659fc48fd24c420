#pragma once
// A slideshow window on the real platform, its folder given directly: what the benchmarks and
// their child probes drive.

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "slideshow/frm_main.h"
#include "slideshow/show_host.h"
#include "ui/file_list.h"
#include "ui/platform.h"

namespace bench {

class FolderHost : public slideshow::ShowHost {
  public:
    FolderHost(std::string folder, std::string listFile)
        : folder_(std::move(folder)), listFile_(std::move(listFile)) {}
    slideshow::FolderChoice selectedFolder() override { return {true, folder_, {}}; }
    ui::FileList& fileList() override { return fileList_; }
    std::string listFilePath() override { return listFile_; }
    void showChooser() override {}
    void unloadSlideshow() override {}

  private:
    std::string folder_;
    std::string listFile_;
    ui::FileList fileList_;
};

template <class ClockType>
struct ShowRig {
    ShowRig(const std::string& folder, const std::string& listFile, int firstDelayMs = 7000)
        : host(folder, listFile) {
        window = slideshow::FrmMain::create(
            ui::Platform{clock, pointer, ui::Screen::primary(), loader, programEnd}, host,
            firstDelayMs);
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
    ui::PointerCounter pointer;
    ui::PictureLoader loader;
    ui::ProgramEnd programEnd{clock};
    FolderHost host;
    std::shared_ptr<slideshow::FrmMain> window;
};

}  // namespace bench
