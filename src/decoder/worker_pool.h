#pragma once
// The picture loader of the running program: the loader opens each picture itself, as the
// in-process one does, and has a confined worker process decode it. A worker that dies, misses
// the deadline or hits its memory cap is ended and that picture fails like any unreadable one;
// the next picture gets a new worker. A decode that is abandoned ends its worker too, at once,
// and counts as no fault.
//
// The show decodes one picture at a time, but the loader may be called from more than one thread:
// the pool keeps a small set of idle workers and starts another when all are busy.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "decoder/worker_process.h"
#include "system/picture_loader.h"

namespace lumora::decoder {

// Ended workers by cause, for the tests and the benchmarks.
struct FaultCounts {
    int died = 0;
    int deadline = 0;
    int memoryCap = 0;
    int protocol = 0;
    bool operator==(const FaultCounts&) const = default;
};

class WorkerPool {
  public:
    explicit WorkerPool(WorkerSettings settings) : settings_(std::move(settings)) {}

    void prepare();  // starts the first worker
    // Decodes the open file `fd` on an idle worker, or on a new one when all are busy.
    base::Result<system::Picture> decode(int fd, int maxWidth, int maxHeight,
                                         system::DecodeAbandon& abandon);
    // Kills every worker still running, busy ones included: the program is about to exit at
    // once, and a worker stuck in a decode would not notice.
    void endAll();

    FaultCounts faults() const;
    int started() const;
    // The process ids of the idle workers (for the tests).
    std::vector<pid_t> idleWorkers() const;

  private:
    base::Result<std::unique_ptr<WorkerProcess>> acquire();
    void giveBack(std::unique_ptr<WorkerProcess> worker);
    void sayOnceIfUnconfined(const WorkerProcess& worker);

    const WorkerSettings settings_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<WorkerProcess>> idle_;
    std::set<WorkerProcess*> live_;  // idle and busy: every worker not yet given up
    FaultCounts faults_;
    int started_ = 0;
    std::atomic<bool> toldUnconfined_{false};
};

// The pool as the program's picture loader.
class WorkerLoader : public system::PictureLoader {
  public:
    explicit WorkerLoader(WorkerSettings settings) : pool_(std::move(settings)) {}

    void prepare() override { pool_.prepare(); }
    void endAll() { pool_.endAll(); }
    FaultCounts faults() const { return pool_.faults(); }
    int started() const { return pool_.started(); }
    std::vector<pid_t> idleWorkers() const { return pool_.idleWorkers(); }

  protected:
    base::Result<system::Picture> decodeOpenFile(int fd, int maxWidth, int maxHeight,
                                                 system::DecodeAbandon& abandon) override {
        return pool_.decode(fd, maxWidth, maxHeight, abandon);
    }

  private:
    WorkerPool pool_;  // loads come from several threads: the pool guards itself
};

}  // namespace lumora::decoder
