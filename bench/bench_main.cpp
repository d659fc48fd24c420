// Every measurement of the picture pipeline and the scan, each paired with a reference run in
// the same round (reference first, then subject, alternating), printed as one table.
//   lumora_bench <corpus folder> <work folder> [rounds]
// The same executable is its own child for the measurements that need a whole process:
//   lumora_bench --show-one <folder>          one picture shown, then exit
//   lumora_bench --idle <folder> <seconds>    a running show: CPU between slides, in percent
//   lumora_bench --scan-memory <tree> <list>  peak memory the scan adds to a fresh process

#include <sys/resource.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/install_paths.h"
#include "app/program.h"
#include "decoder/worker_pool.h"
#include "formats/display_colours.h"
#include "formats/in_process_loader.h"
#include "jpeg_rows.h"
#include "library_show.h"
#include "playlist/module1.h"
#include "process_run.h"
#include "show_rig.h"
#include "slideshow/show_rules.h"
#include "system/clock.h"
#include "table.h"
#include "whole_program_show.h"

using namespace lumora;

namespace fs = std::filesystem;
using bench::monotonicMs;
using bench::psnr;
using bench::Row;
using bench::Stats;

namespace {

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// The decoder worker the program runs, with no screen profile.
decoder::WorkerSettings realWorker() {
    return {app::decoderProgram(), decoder::kDecodeDeadline, decoder::kMemoryCapMb, nullptr, {}};
}

// The program's own host, as the slide tick reaches it: the scan lists every folder through the
// hidden folder chooser's file list.
struct ProgramHost {
    ProgramHost(const std::string& tree, const std::string& listFile)
        : program(system::Platform{clock, pointer, system::Screen::primary(), loader, programEnd},
                  {tree, tree, listFile}),
          folder(program.selectedFolder().valueOr({})) {}
    system::ManualClock clock;
    system::PointerCounter pointer;
    formats::InProcessLoader loader;
    system::ProgramEnd programEnd{clock};
    app::Program program;
    std::string folder;  // the chooser's selected folder, read once the chooser is loaded
};

// Child probes ---------------------------------------------------------------------------------

// Peak memory the scan adds to a fresh process, in MB.
int scanMemory(const std::string& tree, const std::string& listFile) {
    ProgramHost host(tree, listFile);
    base::StringList files;
    const long before = statusKb("VmHWM");
    const base::Result<> scanned =
        playlist::Module1::scanFolders(host.folder, host.program.fileList(), files, listFile);
    if (!scanned.ok()) {
        std::fprintf(stderr, "scan failed: %s\n", scanned.error().c_str());
        return 1;
    }
    std::printf("%.3f\n", static_cast<double>(statusKb("VmHWM") - before) / 1024.0);
    return 0;
}

int showOne(const std::string& folder) {
    bench::ShowRig<system::ManualClock> rig(folder, "/tmp/lumora-bench-list-one.txt");
    rig.tick();
    return rig.window->imgPictures.picture().empty() ? 1 : 0;
}

// CPU of the running show outside its slides: measured from 2.5 s after each slide (its decode
// ahead done) to the start of the next one.
int idle(const std::string& folder, int seconds) {
    bench::ShowRig<system::RealClock> rig(folder, "/tmp/lumora-bench-list-idle.txt", 1000);
    double idleCpu = 0, idleWall = 0, settledCpu = -1, settledWall = 0;
    auto* window = rig.window.get();
    window->Timer1.onTick([&] {
        if (settledCpu >= 0) {
            idleCpu += cpuMs() - settledCpu;
            idleWall += monotonicMs() - settledWall;
        }
        settledCpu = -1;
        window->Timer1_Timer();
        QTimer::singleShot(2500, [&] {
            settledCpu = cpuMs();
            settledWall = monotonicMs();
        });
    });
    // exit(), not quit(): quit() asks the windows to close, and the show treats that as Esc.
    QTimer::singleShot(seconds * 1000, [] { QApplication::exit(0); });
    QApplication::exec();
    std::printf("%.4f\n", idleWall > 0 ? 100.0 * idleCpu / idleWall : -1.0);
    return 0;
}

// The measurements ------------------------------------------------------------------------------

struct Bench {
    fs::path corpus, work, self, binDir;
    int rounds;
    std::vector<Row> rows;

    double djpegMs(const std::string& file) {
        return bench::runProcess({"djpeg", "-scale", "3/8", "-outfile", "/dev/null", file}).ms;
    }

    // The share of a slide's tick that paints the window and hands it to the X server.
    static Row paintShareRow() {
        return {"… of which painting the window and handing it to the X server",
                "ms",
                "–",
                {},
                {},
                "–",
                [](const Stats&, const Stats&) { return true; }};
    }

    // Slides of `folder` not decoded ahead: load, fit and show in the tick, against
    // `djpeg -scale 3/8` on the same file; then the share of it that shows the picture, which the
    // reference does not do.
    std::vector<Row> coldTicks(const std::string& folder, const std::string& what, double most) {
        bench::ShowRig<system::ManualClock> cold(folder, (work / "list-cold.txt").string());
        cold.window->prefetcher.setEnabled(false);
        cold.tick();  // the first slide also scans the folder
        char target[32];
        std::snprintf(target, sizeof target, "≤ %.2f×", most);
        Row row{what,
                "ms",
                "`djpeg -scale 3/8` on the same file",
                {},
                {},
                target,
                [most](const Stats&, const Stats& r) { return r.median <= most; }};
        Row paintRow = paintShareRow();
        for (int i = 0; i < rounds; ++i) {
            const std::string next = cold.window->files.entry(cold.window->slideIndex);
            row.ref.push_back(djpegMs(next));
            const double t = monotonicMs();
            cold.tick();
            row.subject.push_back(monotonicMs() - t);
            paintRow.subject.push_back(cold.paintMs);
        }
        return {row, paintRow};
    }

    void addRows(const std::vector<Row>& more) {
        rows.insert(rows.end(), more.begin(), more.end());
    }

    void ticks() {
        addRows(coldTicks((corpus / "show").string(),
                          "slide tick, 24 MP JPEG, not decoded ahead (load, fit, shown)", 1.15));
        const std::string show = (corpus / "show").string();
        bench::ShowRig<system::ManualClock> warm(show, (work / "list-warm.txt").string());
        warm.tick();  // the first slide also scans the folder
        Row warmRow{"slide tick, 24 MP JPEG, decoded ahead: UI thread",
                    "ms",
                    "`djpeg -scale 3/8` on the same file",
                    {},
                    {},
                    "≤ 10 ms",
                    [](const Stats& s, const Stats&) { return s.median <= 10; }};
        Row paintRow = paintShareRow();
        for (int i = 0; i < rounds; ++i) {
            warm.window->prefetcher.waitIdle();
            const std::string nextWarm = warm.window->files.entry(warm.window->slideIndex);
            warmRow.ref.push_back(djpegMs(nextWarm));
            const double t = monotonicMs();
            warm.tick();
            warmRow.subject.push_back(monotonicMs() - t);
            paintRow.subject.push_back(warm.paintMs);
        }
        rows.push_back(warmRow);
        rows.push_back(paintRow);
    }

    // Phone photos at their M/8 scale, and a 12 MP photo's slide not decoded ahead.
    void jpegScales() {
        addRows(bench::jpegScaleRows(corpus, rounds));
        addRows(coldTicks((corpus / "show-12mp").string(),
                          "slide tick, 12 MP JPEG, not decoded ahead (load, fit, shown)", 1.10));
    }

    // The slowest picture the loader allows (48 MP in a format that cannot be decoded reduced),
    // not decoded ahead. Before the worker the tick decoded it on the window's thread, the longest
    // the window ever waited for a picture; the reference is that decode in this process.
    void slowestPicture() {
        const std::string folder = (corpus / "slowest").string();
        const std::string file = (corpus / "slowest" / "lzw-48mp.tif").string();
        const system::Screen screen = system::Screen::primary();
        const int w = screen.toDevicePixels(screen.widthTwips);
        const int h = screen.toDevicePixels(screen.heightTwips);
        formats::InProcessLoader inProcess;
        Row waited{
            "slide tick, 48 MP LZW TIFF (the slowest picture allowed), not decoded ahead: "
            "UI thread",
            "ms",
            "the same picture decoded in this process, as the tick did before the worker",
            {},
            {},
            "≤ 1.0×",
            [](const Stats&, const Stats& r) { return r.max <= 1.0; }};
        Row shown{"… until the picture is on screen",
                  "ms",
                  "the same",
                  {},
                  {},
                  "shows",
                  [](const Stats& s, const Stats&) { return s.min > 0; }};
        const int slowRounds = std::max(3, rounds / 2);
        for (int i = 0; i < slowRounds; ++i) {
            double t = monotonicMs();
            const bool decoded = inProcess.load(file, w, h).ok();
            const double reference = monotonicMs() - t;
            waited.ref.push_back(reference);
            shown.ref.push_back(reference);

            bench::ShowRig<system::ManualClock> rig(folder, (work / "list-slowest.txt").string());
            rig.window->prefetcher.setEnabled(false);
            static_cast<void>(rig.loader.load(
                (corpus / "tree" / "0a.jpg").string()));  // the worker up and greeted
            t = monotonicMs();
            rig.tick();
            waited.subject.push_back(monotonicMs() - t);
            while (rig.window->imgPictures.picture().empty() && rig.window->slideIndex == 0) {
                rig.window->prefetcher.waitIdle();
                QApplication::processEvents();
            }
            const bool onScreen = !rig.window->imgPictures.picture().empty();
            shown.subject.push_back(decoded && onScreen ? monotonicMs() - t : -1);
        }
        rows.push_back(waited);
        rows.push_back(shown);
    }

    void bigPictures() {
        const QSize screen = [] {
            const system::Screen s = system::Screen::primary();
            return QSize(s.toDevicePixels(s.widthTwips), s.toDevicePixels(s.heightTwips));
        }();
        Row quality{"quality: reduced decode vs full decode + smooth scale (24, 36, 70 MP)",
                    "dB",
                    "–",
                    {},
                    {},
                    "≥ 40 dB",
                    [](const Stats& s, const Stats&) { return s.min >= 40; }};
        decoder::WorkerLoader loader(realWorker());
        for (const char* name :
             {"photo-24mp.jpg", "photo-36mp.jpg", "pano-70mp.jpg", "pano-20000x100.jpg"}) {
            const std::string file = (corpus / name).string();
            Row row{std::string("load ") + name + " reduced to the screen",
                    "ms",
                    "`djpeg -scale 3/8`",
                    {},
                    {},
                    "shows",
                    [](const Stats& s, const Stats&) { return s.median > 0; }};
            base::Result<system::Picture> shown = base::Failure{};
            for (int i = 0; i < rounds; ++i) {
                row.ref.push_back(djpegMs(file));
                const double t = monotonicMs();
                shown = loader.load(file, screen.width(), screen.height());
                row.subject.push_back(shown.ok() ? monotonicMs() - t : -1);
            }
            rows.push_back(row);
            if (!shown.ok() || std::string(name).find("20000") != std::string::npos) {
                continue;  // a 10-pixel-high strip says little about quality
            }
            QImageReader::setAllocationLimit(0);  // the decodes above ran in the worker
            QImageReader full(QString::fromStdString(file));
            const QImage reference = full.read().scaled(
                shown.value().image().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            quality.subject.push_back(psnr(shown.value().image(), reference));
        }
        rows.push_back(quality);
        rows.push_back(handOver((corpus / "photo-24mp.jpg").string(), screen));
        colours(screen);
        rows.push_back(workerStart());
    }

    // The conversion to the screen's colours, on the picture it works on: a 24 MP Adobe RGB photo
    // decoded reduced to the screen. Against the shortest slide delay, the tightest budget a
    // slide has, and beside the decode of that picture through the worker, conversion included.
    void colours(QSize screen) {
        const std::string file = (corpus / "photo-24mp-adobe.jpg").string();
        Row budget{
            "colour conversion, Adobe RGB to sRGB, of photo-24mp-adobe.jpg reduced to the "
            "screen",
            "ms",
            "the shortest slide delay (a constant)",
            {},
            {},
            "≤ 0.05×",
            [](const Stats&, const Stats& r) { return r.median <= 0.05; }};
        Row share{"… beside the reduced decode of the same picture through the worker",
                  "ms",
                  "the load, conversion included",
                  {},
                  {},
                  "–",
                  [](const Stats& s, const Stats&) { return s.median > 0; }};
        decoder::WorkerLoader workers(realWorker());
        const QSize reduced =
            workers.load(file, screen.width(), screen.height()).value().image().size();
        QImageReader reader(QString::fromStdString(file));
        reader.setScaledSize(reduced);
        const QImage stored = reader.read();
        if (!stored.colorSpace().isValid()) {
            std::fprintf(stderr, "%s carries no profile\n", file.c_str());
        }
        for (int i = 0; i < rounds; ++i) {
            double t = monotonicMs();
            const bool loaded = workers.load(file, screen.width(), screen.height()).ok();
            share.ref.push_back(loaded ? monotonicMs() - t : -1);
            QImage image = stored.copy();
            t = monotonicMs();
            formats::convertColours(image, QColorSpace(QColorSpace::SRgb));
            const double ms = monotonicMs() - t;
            budget.subject.push_back(ms);
            budget.ref.push_back(slideshow::delay::kShortestMs);
            share.subject.push_back(ms);
        }
        rows.push_back(budget);
        rows.push_back(share);
    }

    // The worker's share of a load: the same decode in this process is the reference, so the
    // difference is the descriptor going out and the pixels coming back.
    Row handOver(const std::string& file, QSize screen) {
        Row row{"hand-over: photo-24mp.jpg through the worker (descriptor out, pixels back)",
                "ms",
                "the same decode in the program's own process",
                {},
                {},
                "–",
                [](const Stats& s, const Stats&) { return s.median > 0; }};
        decoder::WorkerLoader workers(realWorker());
        static_cast<void>(
            workers.load(file, screen.width(), screen.height()));  // started and greeted
        formats::InProcessLoader inProcess;
        for (int i = 0; i < rounds; ++i) {
            double t = monotonicMs();
            static_cast<void>(inProcess.load(file, screen.width(), screen.height()));
            row.ref.push_back(monotonicMs() - t);
            t = monotonicMs();
            const base::Result<system::Picture> shown =
                workers.load(file, screen.width(), screen.height());
            row.subject.push_back(shown.ok() ? monotonicMs() - t : -1);
        }
        return row;
    }

    // A new worker up to its first answer: started, plugins loaded, locked down, one tiny
    // picture decoded.
    Row workerStart() {
        Row row{"decoder worker: start to its first answer (plugins, lock-down, a 4 × 4 BMP)",
                "ms",
                "–",
                {},
                {},
                "–",
                [](const Stats& s, const Stats&) { return s.median > 0; }};
        const std::string tiny = (work / "tiny.bmp").string();
        QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(tiny));
        for (int i = 0; i < rounds; ++i) {
            decoder::WorkerLoader fresh(realWorker());
            const double t = monotonicMs();
            const base::Result<system::Picture> shown = fresh.load(tiny);
            row.subject.push_back(shown.ok() ? monotonicMs() - t : -1);
        }
        return row;
    }

    void wholeProcess() {
        const std::string one = (corpus / "one").string();
        const std::string photo = (corpus / "one" / "photo.jpg").string();
        Row time{"show one 24 MP picture, whole process under Xvfb",
                 "ms",
                 "feh, full screen, quits after the picture",
                 {},
                 {},
                 "–",
                 [](const Stats&, const Stats&) { return true; }};
        Row memory{"peak memory showing one 24 MP picture, whole process", "MB", "feh", {}, {}, "–",
                   [](const Stats&, const Stats&) { return true; }};
        Row twenty{
            "peak memory over a show of twenty 24 MP photos, the whole program from its start "
            "screen",
            "MB",
            "feh showing one of them",
            {},
            {},
            "≤ 80 MB",
            [](const Stats& s, const Stats&) { return s.max <= 80; }};
        Row twentyWorker{"… the decoder worker's peak beside it",
                         "MB",
                         "–",
                         {},
                         {},
                         "reported",
                         [](const Stats& s, const Stats&) { return s.max < 1e9; }};
        const int processRounds = std::max(3, rounds / 2);
        for (int i = 0; i < processRounds; ++i) {
            const bench::ProcessRun feh =
                bench::runProcess({"feh", "-F", "-D", "0.01", "--on-last-slide", "quit", photo});
            const bench::ProcessRun ours = bench::runProcess({self, "--show-one", one});
            time.ref.push_back(feh.ms);
            time.subject.push_back(ours.exitStatus == 0 ? ours.ms : -1);
            memory.ref.push_back(feh.maxRssMb);
            memory.subject.push_back(ours.maxRssMb);
            const bench::WholeShowPeaks show =
                bench::runWholeShow(binDir, corpus / "show", work / "whole-show", 20);
            if (!show.failure.empty()) {
                std::fprintf(stderr, "whole show: %s\n", show.failure.c_str());
            }
            twenty.ref.push_back(feh.maxRssMb);
            twenty.subject.push_back(show.failure.empty() ? show.programMb : 1e9);
            twentyWorker.subject.push_back(show.failure.empty() ? show.workerMb : 1e9);
        }
        rows.push_back(time);
        rows.push_back(memory);
        rows.push_back(twenty);
        rows.push_back(twentyWorker);
    }

    void scan() {
        const std::string tree = (corpus / "tree").string();
        Row time{
            "scanFolders on 20,000 files through the program's host (list file, playlist, chooser)",
            "ms",
            "`find -maxdepth 4 -type f`",
            {},
            {},
            "≤ 1.0×",
            [](const Stats&, const Stats& r) { return r.median <= 1.0; }};
        Row memory{
            "scanFolders: peak memory it adds to a fresh process",  "MB", "–", {}, {}, "< 16 MB",
            [](const Stats& s, const Stats&) { return s.max < 16; }};
        ProgramHost host(tree, (work / "scan-list.txt").string());
        for (int i = 0; i < rounds; ++i) {
            time.ref.push_back(
                bench::runProcess({"find", tree, "-maxdepth", "4", "-type", "f"}).ms);
            base::StringList files;
            const double t = monotonicMs();
            const base::Result<> result = playlist::Module1::scanFolders(
                host.folder, host.program.fileList(), files, (work / "scan-list.txt").string());
            time.subject.push_back(result.ok() ? monotonicMs() - t : -1);
            const bench::ProcessRun child = bench::runProcess(
                {self, "--scan-memory", tree, (work / "scan-list-child.txt").string()});
            memory.subject.push_back(child.output.empty() ? 1e9 : std::stod(child.output));
            if (i == 0) {
                std::printf("scan: %d pictures listed\n", files.count());
            }
        }
        rows.push_back(time);
        rows.push_back(memory);
    }

    // Photo libraries of 10,000 and 100,000 pictures named on the program's command line: Start
    // to the first picture (the slide's second left out) against `find` on the same tree, the
    // playlist's memory, and the same under a slow share (every folder listing held 20 ms by
    // strace), where the window must go on answering while the folders are listed.
    void libraries() {
        const std::vector<std::string> slowShare = {"strace",
                                                    "--seccomp-bpf",
                                                    "-f",
                                                    "-e",
                                                    "trace=getdents64",
                                                    "-e",
                                                    "inject=getdents64:delay_enter=20000",
                                                    "-o",
                                                    "/dev/null"};
        const QColor firstPicture(30, 200, 60);
        const fs::path program = binDir / "lumora";
        constexpr double kSlideMs = 1000;
        // A run whose picture never came; the slide timer may fire a little before the second
        // measured from outside, so a start to the picture can come out just below zero.
        constexpr double kNever = 1e9;
        // The first slide's own tick loads the folder chooser, which lists folders on the
        // window's thread; pings sent this long after it measure the scan's time alone.
        constexpr double kFirstTickMs = 250;
        auto findMs = [](const std::vector<std::string>& wrapper, const fs::path& tree) {
            std::vector<std::string> command = wrapper;
            command.insert(command.end(), {"find", tree.string(), "-maxdepth", "4", "-type", "f"});
            return bench::runProcess(command).ms;
        };
        auto show = [&](const fs::path& library, const std::vector<std::string>& wrapper) {
            const bench::LibraryRun run = bench::runLibraryShow(
                program, library, work / "library", wrapper, firstPicture, kSlideMs + kFirstTickMs);
            if (!run.failure.empty()) {
                std::fprintf(stderr, "%s: %s\n", library.c_str(), run.failure.c_str());
            }
            return run;
        };
        const int fastRounds = std::max(3, rounds / 3);
        for (const auto& [name, label, slowRounds] :
             {std::tuple{"library-10k", "10,000", std::max(2, rounds / 4)},
              std::tuple{"library-100k", "100,000", 1}}) {
            const fs::path library = corpus / name;
            // Every picture joins the playlist: its paths as text are the reference.
            const bench::ProcessRun listed =
                bench::runProcess({"find", library.string(), "-type", "f", "-name", "*.jpg"}, true);
            const double pathMb = static_cast<double>(listed.output.size() + 1) / (1 << 20);
            Row time{std::string(label) +
                         " pictures: Start to the first picture, less the slide's second",
                     "ms",
                     "`find -maxdepth 4 -type f`",
                     {},
                     {},
                     "–",
                     [](const Stats& s, const Stats&) { return s.max < kNever; }};
            Row memory{std::string("… the program's resident memory beyond a 40-picture library's, "
                                   "at the first picture"),
                       "MB",
                       "the playlist's paths as text",
                       {},
                       {},
                       "–",
                       [](const Stats& s, const Stats&) { return s.min > -1; }};
            for (int i = 0; i < fastRounds; ++i) {
                time.ref.push_back(findMs({}, library));
                const bench::LibraryRun run = show(library, {});
                time.subject.push_back(run.failure.empty() ? run.startToPictureMs - kSlideMs
                                                           : kNever);
                const bench::LibraryRun baseline = show(corpus / "library-1", {});
                memory.subject.push_back(run.rssMb - baseline.rssMb);
                memory.ref.push_back(pathMb);
            }
            Row stall{std::string(label) +
                          " pictures, every folder listing held 20 ms: the longest the window "
                          "waits to answer (pinged every 20 ms from Start to the first picture)",
                      "ms",
                      "–",
                      {},
                      {},
                      "≤ 100 ms",
                      [](const Stats& s, const Stats&) { return s.max >= 0 && s.max <= 100; }};
            Row stallAfter{
                "… the same for the pings sent from 250 ms after the first slide on (the "
                "scan on its thread, the slide's own tick over)",
                "ms",
                "–",
                {},
                {},
                "≤ 100 ms",
                [](const Stats& s, const Stats&) { return s.max >= 0 && s.max <= 100; }};
            Row slowTime{"… Start to the first picture, less the slide's second",
                         "ms",
                         "`find -maxdepth 4 -type f` with its listings held the same",
                         {},
                         {},
                         "–",
                         [](const Stats& s, const Stats&) { return s.max < kNever; }};
            for (int i = 0; i < slowRounds; ++i) {
                slowTime.ref.push_back(findMs(slowShare, library));
                const bench::LibraryRun run = show(library, slowShare);
                slowTime.subject.push_back(run.failure.empty() ? run.startToPictureMs - kSlideMs
                                                               : kNever);
                stall.subject.push_back(run.failure.empty() ? run.longestUnansweredMs : -1);
                stallAfter.subject.push_back(run.failure.empty() ? run.longestAfterFirstSlideMs
                                                                 : -1);
                std::printf("%s under a slow share: %d pings\n", name, run.pings);
                std::fflush(stdout);
            }
            rows.push_back(time);
            rows.push_back(memory);
            rows.push_back(stall);
            rows.push_back(stallAfter);
            rows.push_back(slowTime);
        }
    }

    // Start-up is held against a window of the start screen's size with a line of text: the
    // bare window pays for neither, and those alone cost it about half as much again.
    void startup() {
        Row row{"start-up to the start screen's first paint",
                "ms",
                "bare Qt window to its first paint",
                {},
                {},
                "–",
                [](const Stats& s, const Stats&) { return s.max >= 0; }};
        // Each start begins with the X server done with the last one: a program that has just
        // ended leaves it its windows and backing store to free, which would otherwise count
        // against whichever program runs next.
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        auto firstPaintMs = [x11](const std::string& program) {
            const bench::ProcessRun run = bench::runProcess({program}, true);
            if (x11 != nullptr) {
                xcb_connection_t* connection = x11->connection();
                std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                    nullptr));
            }
            return run.output.empty() ? -1 : std::stod(run.output) - run.startedMs;
        };
        Row withText{"… the same start-up",
                     "ms",
                     "a window of the start screen's size with one line of text",
                     {},
                     {},
                     "≤ 1.15×",
                     [](const Stats&, const Stats& r) { return r.median <= 1.15; }};
        for (int i = 0; i < rounds; ++i) {
            row.ref.push_back(firstPaintMs((binDir / "lumora_startup_bare_window").string()));
            withText.ref.push_back(firstPaintMs((binDir / "lumora_startup_text_window").string()));
            const double start = firstPaintMs((binDir / "lumora_startup_probe").string());
            row.subject.push_back(start);
            withText.subject.push_back(start);
        }
        rows.push_back(row);
        rows.push_back(withText);
    }

    void idleCpu(int seconds) {
        Row row{"CPU between slides of a running show (" + std::to_string(seconds) +
                    " s at 7 s a slide)",
                "% of a core",
                "–",
                {},
                {},
                "< 1 %",
                [](const Stats& s, const Stats&) { return s.median >= 0 && s.median < 1; }};
        const bench::ProcessRun run = bench::runProcess(
            {self, "--idle", (corpus / "show").string(), std::to_string(seconds)}, true);
        row.subject.push_back(run.output.empty() ? -1 : std::stod(run.output));
        rows.push_back(row);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // the table's numbers with a point in every locale
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--show-one") {
        return showOne(args[1]);
    }
    if (args.size() == 3 && args[0] == "--scan-memory") {
        return scanMemory(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "--idle") {
        return idle(args[1], std::stoi(args[2]));
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: lumora_bench <corpus folder> <work folder> [rounds]\n");
        return 2;
    }
    Bench b;
    b.corpus = fs::absolute(args[0]);
    b.work = fs::absolute(args[1]);
    b.self = fs::canonical("/proc/self/exe");
    b.binDir = b.self.parent_path();
    bench::setLauncher((b.binDir / "lumora_measure_launch").string());
    b.rounds = args.size() > 2 ? std::stoi(args[2]) : 9;
    fs::create_directories(b.work);
    const int idleSeconds = std::getenv("LUMORA_BENCH_IDLE_SECONDS")
                                ? std::atoi(std::getenv("LUMORA_BENCH_IDLE_SECONDS"))
                                : 60;
    std::printf("rounds: %d (process measurements: %d)\n", b.rounds, std::max(3, b.rounds / 2));
    std::fflush(stdout);
    // LUMORA_BENCH_ROWS=libraries runs the library rows alone (they take minutes), =jpeg the
    // phone photos' rows alone, =startup the start-up row alone.
    const std::string only =
        std::getenv("LUMORA_BENCH_ROWS") ? std::getenv("LUMORA_BENCH_ROWS") : "";
    if (only.empty()) {
        b.ticks();
        b.jpegScales();
        b.bigPictures();
        b.slowestPicture();
        b.scan();
    }
    if (only == "jpeg") {
        b.jpegScales();
    }
    if (only.empty() || only == "libraries") {
        b.libraries();
    }
    if (only.empty() || only == "startup") {
        b.startup();
    }
    if (only.empty()) {
        b.wholeProcess();
        b.idleCpu(idleSeconds);
    }
    bench::printTable(b.rows);
    return 0;
}
