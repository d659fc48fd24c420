// Runs a program and prints its wall time and peak memory as the last line of standard output:
//   lumora_measure_launch <program> [arguments...]   ->   "<ms> <peak KiB> <exit status>"
// A small process of its own because Linux carries a parent's peak memory into a child that it
// spawns: measured straight from the benchmark, every child would seem as large as the benchmark.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::fflush(stdout);
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms = nowMs() - start;
    std::printf("\n%.3f %ld %d\n", ms, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
