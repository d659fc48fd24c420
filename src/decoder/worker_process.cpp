#include "decoder/worker_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "decoder/lockdown.h"

extern char** environ;

namespace lumora::decoder {

base::Result<std::unique_ptr<WorkerProcess>> WorkerProcess::start(const WorkerSettings& settings) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return base::Failure{std::string("no socket for the decoder: ") + std::strerror(errno)};
    }
    base::UniqueFd ours(ends[0]);
    const base::UniqueFd theirs(ends[1]);  // the worker's copy is all it needs
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto the fixed number clears close-on-exec there, and only there.
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), kWorkerSocketFd);
    const std::string cap = std::to_string(settings.memoryCapMb);
    std::vector<char*> argv{const_cast<char*>(settings.program.c_str()),
                            const_cast<char*>("--memory-cap-mb"), const_cast<char*>(cap.c_str())};
    // Without it (no memory for the memfd) the worker converts to sRGB, as on a screen with no
    // profile.
    const base::UniqueFd profile = settings.screenProfile.isEmpty()
                                       ? base::UniqueFd()
                                       : profileToMemfd(settings.screenProfile).valueOr({});
    if (profile.get() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, profile.get(), kScreenProfileFd);
        argv.push_back(const_cast<char*>("--screen-profile"));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, settings.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return base::Failure{settings.program + ": " + std::strerror(rc)};
    }
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, std::move(ours), settings));
}

WorkerProcess::WorkerProcess(pid_t pid, base::UniqueFd socket, const WorkerSettings& settings)
    : pid_(pid), startedPid_(pid), socket_(std::move(socket)), settings_(settings) {}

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

bool WorkerProcess::running() const {
    if (pid_ <= 0) {
        return false;
    }
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// The worker holds nothing worth a goodbye: it is killed and reaped, never left a zombie. It is
// waited for outside the lock, so abandon() never waits on an exit; only the reap itself, which
// frees the pid for reuse, happens under it.
int WorkerProcess::reap() {
    if (pid_ <= 0) {
        return 0;
    }
    socket_.reset();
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

template <typename Header>
base::Result<WithFd<Header>> WorkerProcess::awaitReply(const char* late, const char* ended) {
    ReplyWaiter& waiter = settings_.waiter ? *settings_.waiter : pollWaiter_;
    if (!waiter.waitReadable(socket_.get(), settings_.deadline)) {
        return fail(WorkerFault::Deadline, late);
    }
    base::Result<WithFd<Header>> message = receiveMessage<Header>(socket_.get());
    if (message.ok()) {
        return message;
    }
    // The worker's end closed: learn how it ended. Its exit code tells a memory cap apart.
    const int status = reap();
    const bool capped = WIFEXITED(status) && WEXITSTATUS(status) == kMemoryCapExit;
    return fail(capped ? WorkerFault::MemoryCap : WorkerFault::Died, ended);
}

base::Failure WorkerProcess::fail(WorkerFault fault, const std::string& why) {
    fault_ = fault;
    reap();
    return base::Failure{why};
}

base::Result<system::Picture> WorkerProcess::decode(int fd, int maxWidth, int maxHeight) {
    asked_ = false;
    if (!usable()) {
        return base::Failure{"the decoder has ended"};
    }
    if (!greeted_) {
        const char* const notStarted = "the decoder did not start";
        const base::Result<WithFd<Hello>> greeting = awaitReply<Hello>(notStarted, notStarted);
        if (!greeting.ok()) {
            return base::Failure{greeting.error()};
        }
        const Hello& hello = greeting.value().header;
        greeted_ = true;
        confined_ = hello.confined == 1;
        unconfinedReason_ = takeText(hello.reason);
    }
    const Request request{maxWidth, maxHeight};
    if (!sendMessage(socket_.get(), request, fd).ok()) {
        return fail(WorkerFault::Died, "the decoder is gone");
    }
    asked_ = true;
    const base::Result<WithFd<Reply>> answered =
        awaitReply<Reply>("the decoder took too long", "the decoder ended while reading it");
    if (!answered.ok()) {
        return base::Failure{answered.error()};
    }
    const Reply& reply = answered.value().header;
    if (reply.memoryCapHit) {
        return fail(WorkerFault::MemoryCap, "too large to decode");
    }
    if (!reply.ok) {
        return base::Failure{takeText(reply.error)};
    }
    // The mapping keeps the memory once the memfd closes.
    base::Result<QImage> image = mapPixels(answered.value());
    if (!image.ok() || reply.naturalWidth <= 0 || reply.naturalHeight <= 0) {
        return fail(WorkerFault::Protocol, "the decoder's answer did not fit");
    }
    return system::Picture(std::move(image).value(), reply.naturalWidth, reply.naturalHeight);
}

}  // namespace lumora::decoder
