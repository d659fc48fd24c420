/*
 * Runs commands through the launcher set by setLauncher and parses the report that the launcher
 * prints as the last line of its output. runProcess spawns the launcher with the command appended
 * and reads its standard output through a pipe until end of file. It then reaps it and splits off
 * the final "<ms> <peak KiB> <exit status>" line from the program's own output. monotonicMs is the
 * clock the benchmarks share.
 */
#include "process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <sstream>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace bench {

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

namespace {
// Must be set before runProcess, since it becomes argv[0] of every spawned command.
std::string launcherPath;
}

void setLauncher(const std::string& path) {
    launcherPath = path;
}

ProcessRun runProcess(const std::vector<std::string>& command, bool captureOutput) {
    ProcessRun run;
    std::vector<std::string> argv{launcherPath};
    argv.insert(argv.end(), command.begin(), command.end());
    captureOutput = true;  // the launcher's report comes on standard output
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    } else {
        // Reached only when pipe2 fails. Output then goes nowhere, no report can be parsed, and
        // the fields keep their defaults.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    run.startedMs = monotonicMs();
    // On a spawn failure the run returns at once with ms 0 and exitStatus -1.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close, or the read below would never see end of file.
    if (pipeFds[1] >= 0) {
        ::close(pipeFds[1]);
    }
    if (failed != 0) {
        return run;
    }
    if (pipeFds[0] >= 0) {
        char buffer[4096];
        ssize_t n;
        // The pipe is read to its end before waitpid, so a child filling the pipe cannot block
        // while the parent waits.
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            run.output.append(buffer, static_cast<size_t>(n));
        }
        ::close(pipeFds[0]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The last line is the launcher's report; what comes before is the program's own output.
    while (!run.output.empty() && run.output.back() == '\n') {
        run.output.pop_back();
    }
    // For example, "hi\n12.5 2048 0\n" is trimmed, cut at its last newline, and parsed as 12.5 ms,
    // 2048 KiB (2.0 MB) and status 0. The output keeps "hi".
    const size_t cut = run.output.rfind('\n');
    std::istringstream report(run.output.substr(cut == std::string::npos ? 0 : cut + 1));
    long peakKb = 0;
    report >> run.ms >> peakKb >> run.exitStatus;
    run.maxRssMb = static_cast<double>(peakKb) / 1024.0;
    run.output.resize(cut == std::string::npos ? 0 : cut);
    return run;
}

}  // namespace bench
