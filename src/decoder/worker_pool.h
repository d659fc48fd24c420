#pragma once
// The picture loader of the running program: it opens each picture itself, as the in-process
// loader does, and has a confined worker process decode it. A worker that dies, misses the
// deadline or hits its memory cap is ended and that picture fails like any unreadable one; the
// next picture gets a new worker. A decode that is abandoned ends its worker too, at once, and
// counts as no fault.
//
// The show decodes one picture at a time, but the loader may be called from more than one thread:
// it keeps a small set of idle workers and starts another when all are busy.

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

class WorkerLoader : public system::PictureLoader {
  public:
    explicit WorkerLoader(WorkerSettings settings);
    ~WorkerLoader() override;

    system::LoadResult load(const std::string& path, int maxWidth = 0,
                            int maxHeight = 0) const override;
    system::LoadResult loadAbandonable(const std::string& path, int maxWidth, int maxHeight,
                                       system::DecodeAbandon& abandon) const override;
    void prepare() override;  // starts the first worker

    // Kills every worker still running, busy ones included: the program is about to exit at
    // once, and a worker stuck in a decode would not notice.
    void endAll() const;

    FaultCounts faults() const;
    int started() const { return started_; }
    // The process ids of the idle workers (for the tests).
    std::vector<pid_t> idleWorkers() const;

  private:
    std::unique_ptr<WorkerProcess> acquire(std::string& error) const;
    void giveBack(std::unique_ptr<WorkerProcess> worker) const;
    void sayOnceIfUnconfined(const WorkerProcess& worker) const;

    WorkerSettings settings_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<WorkerProcess>> idle_;
    mutable std::set<pid_t> running_;
    mutable FaultCounts faults_;
    mutable std::atomic<int> started_{0};
    mutable std::atomic<bool> toldUnconfined_{false};
};

}  // namespace lumora::decoder
