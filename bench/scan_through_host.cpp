// The scan as the program runs it, through the program's own host (the folder chooser's file
// list), paired in each round with the same scan through a bare file list.
//   lumora_scan_bench <tree> <work folder> [rounds]
// Prints the medians and the paired ratio host / bare; 1.0 means the host adds nothing.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "formats/in_process_loader.h"
#include "playlist/module1.h"
#include "system/clock.h"
#include "system/platform.h"
#include "system/pointer.h"
#include "system/screen.h"

using namespace lumora;

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: lumora_scan_bench <tree> <work folder> [rounds]\n");
        return 2;
    }
    const std::string tree = argv[1];
    const std::string listFile = std::string(argv[2]) + "/scan-list.txt";
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 5;

    system::ManualClock clock;
    system::PointerCounter pointer;
    formats::InProcessLoader loader;
    system::ProgramEnd programEnd(clock);
    const system::Platform platform{clock, pointer, system::Screen::primary(), loader, programEnd};
    app::Program program(platform, {tree, tree, listFile});
    const base::Result<std::string> choice = program.selectedFolder();  // loads the chooser
    if (!choice.ok()) {
        std::fprintf(stderr, "no chooser: %s\n", choice.error().c_str());
        return 1;
    }

    std::vector<double> bare, host, ratio;
    for (int i = 0; i < rounds; ++i) {
        base::FileList list;
        base::StringList barePlaylist;
        double t = nowMs();
        const base::Result<> bareScan =
            playlist::Module1::scanFolders(tree, list, barePlaylist, listFile);
        bare.push_back(nowMs() - t);

        base::StringList hostPlaylist;
        t = nowMs();
        const base::Result<> hostScan = playlist::Module1::scanFolders(
            choice.value(), program.fileList(), hostPlaylist, listFile);
        host.push_back(nowMs() - t);
        ratio.push_back(host.back() / bare.back());
        if (!bareScan.ok() || !hostScan.ok()) {  // a failed scan times nothing worth comparing
            std::fprintf(stderr, "scan failed: %s%s\n", bareScan.error().c_str(),
                         hostScan.error().c_str());
            return 1;
        }
        if (hostPlaylist.count() != barePlaylist.count()) {
            std::fprintf(stderr, "the two scans differ\n");
            return 1;
        }
    }
    std::printf("bare file list: %.1f ms; through the host: %.1f ms; paired ratio %.2f\n",
                median(bare), median(host), median(ratio));
    return 0;
}
