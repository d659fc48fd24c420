#pragma once
// One running decoder worker, seen from the program: started with its socket, asked to decode
// one open file at a time, and ended when it dies, misses the deadline or hits its memory cap.

#include <sys/types.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "base/result.h"
#include "base/unique_fd.h"
#include "decoder/protocol.h"
#include "decoder/reply_waiter.h"
#include "system/picture_loader.h"

namespace lumora::decoder {

// The program's limits for one picture. The deadline is far above the slowest picture that
// decodes (a 70 MP panorama, a 48 MP TIFF) on a slow machine; the cap leaves room for the largest
// decode allowed (48 MP, twice over while it is converted) beside the plugins' own mappings.
constexpr std::chrono::milliseconds kDecodeDeadline{10'000};
constexpr int kMemoryCapMb = 1024;

struct WorkerSettings {
    std::string program;  // the worker executable
    std::chrono::milliseconds deadline{0};
    int memoryCapMb = 0;
    ReplyWaiter* waiter = nullptr;  // the real poll when none is given
    // The screen's ICC profile, as the X server holds it: untrusted bytes that only the confined
    // worker parses. Empty for sRGB.
    QByteArray screenProfile;
};

// How a worker came to be ended.
enum class WorkerFault { None, Died, Deadline, MemoryCap, Protocol };

class WorkerProcess {
  public:
    // A started worker, or a failure that says why. Returns at once: the worker loads its
    // plugins while the program goes on.
    static base::Result<std::unique_ptr<WorkerProcess>> start(const WorkerSettings& settings);
    ~WorkerProcess();  // ends the worker
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Decodes the open regular file `fd`. A fault ends the worker and comes back as a failure;
    // fault() tells which.
    base::Result<system::Picture> decode(int fd, int maxWidth, int maxHeight);
    // Kills the worker from any thread: a decode under way comes back at once as a failure. Not
    // a fault: nobody wants that picture any more.
    void abandon();
    bool abandoned() const { return abandoned_; }

    // Whether the process still runs; false once it has ended, also when it died between
    // pictures and nobody has noticed yet. Never waits.
    bool running() const;
    // The last decode's request reached the worker: a failure before that cost no picture.
    bool asked() const { return asked_; }

    bool usable() const { return fault_ == WorkerFault::None; }
    WorkerFault fault() const { return fault_; }
    pid_t pid() const { return pid_; }  // -1 once ended
    pid_t startedPid() const { return startedPid_; }
    // The worker's greeting, read before its first request.
    bool greeted() const { return greeted_; }
    bool confined() const { return confined_; }
    const std::string& unconfinedReason() const { return unconfinedReason_; }

  private:
    WorkerProcess(pid_t pid, base::UniqueFd socket, const WorkerSettings& settings);
    // One message from the worker with the descriptor that came with it. When none comes by the
    // deadline (`late` says so) or the worker's end closes (`ended`), the worker is ended with
    // that fault and the failure says why.
    template <typename Header>
    base::Result<WithFd<Header>> awaitReply(const char* late, const char* ended);
    // Ends the worker with its fault.
    base::Failure fail(WorkerFault fault, const std::string& why);
    // Kills the worker and reaps it; its wait status, or 0 when it had ended already.
    int reap();

    std::mutex pidMutex_;  // a kill from another thread never meets a pid already reaped
    pid_t pid_;
    pid_t startedPid_;
    base::UniqueFd socket_;
    WorkerSettings settings_;
    PollWaiter pollWaiter_;
    WorkerFault fault_ = WorkerFault::None;
    std::atomic<bool> abandoned_{false};
    bool greeted_ = false;
    bool asked_ = false;
    bool confined_ = false;
    std::string unconfinedReason_;
};

}  // namespace lumora::decoder
