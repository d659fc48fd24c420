#include "decoder/worker_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/unique_fd.h"
#include "decoder/lockdown.h"
#include "decoder/protocol.h"

extern char** environ;

namespace lumora::decoder {

base::Result<std::unique_ptr<WorkerProcess>> WorkerProcess::start(const WorkerSettings& settings) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return base::Failure{std::string("no socket for the decoder: ") + std::strerror(errno)};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto the fixed number clears close-on-exec there, and only there.
    posix_spawn_file_actions_adddup2(&actions, ends[1], kWorkerSocketFd);
    const std::string cap = std::to_string(settings.memoryCapMb);
    std::vector<char*> argv{const_cast<char*>(settings.program.c_str()),
                            const_cast<char*>("--memory-cap-mb"), const_cast<char*>(cap.c_str())};
    // Without it (no memory for the memfd) the worker converts to sRGB, as on a screen with no
    // profile.
    const base::UniqueFd profile(
        settings.screenProfile.isEmpty() ? -1 : profileToMemfd(settings.screenProfile));
    if (profile.get() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, profile.get(), kScreenProfileFd);
        argv.push_back(const_cast<char*>("--screen-profile"));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, settings.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (rc != 0) {
        ::close(ends[0]);
        return base::Failure{settings.program + ": " + std::strerror(rc)};
    }
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, ends[0], settings));
}

WorkerProcess::WorkerProcess(pid_t pid, int socket, const WorkerSettings& settings)
    : pid_(pid), startedPid_(pid), socket_(socket), settings_(settings) {}

WorkerProcess::~WorkerProcess() {
    reap();
}

void WorkerProcess::abandon() {
    std::lock_guard lock(pidMutex_);
    abandoned_ = true;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
}

// The worker holds nothing worth a goodbye: it is killed and reaped, never left a zombie. It is
// waited for outside the lock, so abandon() never waits on an exit; only the reap itself, which
// frees the pid for reuse, happens under it.
int WorkerProcess::reap() {
    if (pid_ <= 0) {
        return 0;
    }
    ::close(socket_);
    ::kill(pid_, SIGKILL);
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    std::lock_guard lock(pidMutex_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

WorkerFault WorkerProcess::awaitReply(void* data, std::size_t size, int& fd) {
    ReplyWaiter& waiter = settings_.waiter ? *settings_.waiter : pollWaiter_;
    if (!waiter.waitReadable(socket_, settings_.deadline)) {
        return WorkerFault::Deadline;
    }
    if (receiveMessage(socket_, data, size, fd)) {
        return WorkerFault::None;
    }
    // The worker's end closed: learn how it ended. Its exit code tells a memory cap apart.
    const int status = reap();
    return WIFEXITED(status) && WEXITSTATUS(status) == kMemoryCapExit ? WorkerFault::MemoryCap
                                                                      : WorkerFault::Died;
}

base::Result<system::Picture> WorkerProcess::fail(WorkerFault fault, const std::string& why) {
    fault_ = fault;
    reap();
    return base::Failure{why};
}

base::Result<system::Picture> WorkerProcess::decode(int fd, int maxWidth, int maxHeight) {
    if (!usable()) {
        return base::Failure{"the decoder has ended"};
    }
    if (!greeted_) {
        Hello hello;
        int none = -1;
        if (const WorkerFault fault = awaitReply(&hello, sizeof(hello), none);
            fault != WorkerFault::None) {
            return fail(fault, "the decoder did not start");
        }
        if (none >= 0) {
            ::close(none);
        }
        greeted_ = true;
        confined_ = hello.confined == 1;
        unconfinedReason_ = takeText(hello.reason);
    }
    const Request request{maxWidth, maxHeight};
    if (!sendMessage(socket_, &request, sizeof(request), fd)) {
        return fail(WorkerFault::Died, "the decoder is gone");
    }
    Reply reply;
    int pixels = -1;
    if (const WorkerFault fault = awaitReply(&reply, sizeof(reply), pixels);
        fault != WorkerFault::None) {
        return fail(fault, fault == WorkerFault::Deadline ? "the decoder took too long"
                                                          : "the decoder ended while reading it");
    }
    if (reply.memoryCapHit) {
        if (pixels >= 0) {
            ::close(pixels);
        }
        return fail(WorkerFault::MemoryCap, "too large to decode");
    }
    if (!reply.ok) {
        if (pixels >= 0) {
            ::close(pixels);
        }
        return base::Failure{takeText(reply.error)};
    }
    QImage image = pixels >= 0 ? mapPixels(pixels, reply) : QImage();
    if (pixels >= 0) {
        ::close(pixels);  // the mapping keeps the memory
    }
    if (image.isNull() || reply.naturalWidth <= 0 || reply.naturalHeight <= 0) {
        return fail(WorkerFault::Protocol, "the decoder's answer did not fit");
    }
    return system::Picture(std::move(image), reply.naturalWidth, reply.naturalHeight);
}

}  // namespace lumora::decoder
