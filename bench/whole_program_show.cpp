/*
 * Runs the installed program from outside. runWholeShow lays out a fresh install under `work` and
 * starts it with a private home. It then types the show's settings through xdotool, waits for the
 * slides, and reads the peak memory of the program and its children from /proc. Finally it ends
 * the program with Esc and checks how it exited.
 */
#include "whole_program_show.h"

#include <QProcess>
#include <QThread>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace bench {
namespace {

// bin/lumora, libexec/lumora/lumora-decoder and share/lumora/pictora holding `pictures`.
fs::path install(const fs::path& buildBin, const fs::path& pictures, const fs::path& prefix) {
    // Each run starts from an empty prefix, so copy_file never meets an existing file. The decoder
    // comes from libexec beside the build's bin folder.
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "libexec/lumora");
    fs::create_directories(prefix / "share/lumora");
    fs::copy_file(buildBin / "lumora", prefix / "bin/lumora");
    fs::copy_file(buildBin.parent_path() / "libexec/lumora/lumora-decoder",
                  prefix / "libexec/lumora/lumora-decoder");
    fs::copy(pictures, prefix / "share/lumora/pictora", fs::copy_options::create_hard_links);
    return prefix / "bin/lumora";
}

}  // namespace

// Parses the kB figure after the colon and divides by 1024. stod skips the leading spaces and
// stops at " kB", so "VmHWM:   204800 kB" gives 200.
double statusMb(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024;
        }
    }
    return -1;
}

QProcessEnvironment homeIn(const fs::path& work) {
    const fs::path home = work / "home";
    fs::create_directories(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    // The cache folder is moved too, so the program's cache lands in the private home rather than
    // in the caller's.
    env.insert("XDG_CACHE_HOME", QString::fromStdString((home / "cache").string()));
    return env;
}

bool pressKeys(const QStringList& names) {
    return QProcess::execute("xdotool", QStringList{"key", "--delay", "80"} + names) == 0;
}

// Each thread has its own children file in /proc, so every task is read and the lists are joined.
std::vector<std::string> childrenOf(const std::string& pid) {
    std::vector<std::string> children;
    for (const auto& task : fs::directory_iterator("/proc/" + pid + "/task")) {
        std::ifstream list(task.path() / "children");
        for (std::string child; list >> child;) {
            children.push_back(child);
        }
    }
    return children;
}

WholeShowPeaks runWholeShow(const fs::path& buildBin, const fs::path& pictures,
                            const fs::path& work, int slides) {
    WholeShowPeaks peaks;
    const fs::path program = install(buildBin, pictures, work / "installed");
    QProcess run;
    run.setProcessEnvironment(homeIn(work));
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QString::fromStdString(program.string()), {});
    if (!run.waitForStarted()) {
        peaks.failure = "the program did not start";
        return peaks;
    }
    QThread::msleep(1500);  // the start screen, with Start holding the focus
    // Tab, Tab: the seconds box; one second a slide; Tab: Start again.
    if (!pressKeys({"Tab", "Tab", "ctrl+a", "1", "Tab", "space"})) {
        peaks.failure = "xdotool failed";
    }
    // Allows one second a slide plus two to spare. The peaks are read while the program still
    // runs, before Esc ends it.
    QThread::msleep(static_cast<unsigned long>(slides + 2) * 1000);
    const std::string pid = std::to_string(run.processId());
    // VmHWM is the peak resident memory so far, not the present figure.
    peaks.programMb = statusMb(pid, "VmHWM");
    for (const std::string& child : childrenOf(pid)) {
        peaks.workerMb = std::max(peaks.workerMb, statusMb(child, "VmHWM"));
    }
    // A worker peak still at -1 means no child was found. An earlier xdotool message is kept in
    // its place.
    if (peaks.workerMb < 0 && peaks.failure.empty()) {
        peaks.failure = "no decoder worker: the show did not start";
    }
    pressKeys({"Escape"});
    // The program gets five seconds to end. A kill or a nonzero exit replaces any earlier failure
    // message, since only one is kept.
    if (!run.waitForFinished(5000)) {
        run.kill();
        run.waitForFinished();
        peaks.failure = "the program did not end on Esc";
    } else if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        peaks.failure = "the program ended with status " + std::to_string(run.exitCode());
    }
    return peaks;
}

}  // namespace bench
