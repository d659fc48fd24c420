#include "decoder/worker_pool.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace lumora::decoder {
namespace {

constexpr std::size_t kMaxIdleWorkers = 2;
constexpr const char* kAbandoned = "no longer wanted";

}  // namespace

void WorkerPool::prepare() {
    if (base::Result<std::unique_ptr<WorkerProcess>> worker = acquire(); worker.ok()) {
        giveBack(std::move(worker).value());
    }
}

// A worker that died between pictures (the kernel's memory killer, a crash while idle) costs no
// picture: a failure before the request reached it is tried once more on a new worker.
base::Result<system::Picture> WorkerPool::decode(int fd, int maxWidth, int maxHeight,
                                                 system::DecodeAbandon& abandon) {
    for (int attempt = 0;; ++attempt) {
        base::Result<std::unique_ptr<WorkerProcess>> acquired = acquire();
        if (!acquired.ok()) {
            return base::Failure{acquired.error()};
        }
        std::unique_ptr<WorkerProcess> worker = std::move(acquired).value();
        WorkerProcess* const decoding = worker.get();
        if (!abandon.whileDecoding([decoding] { decoding->abandon(); })) {
            giveBack(std::move(worker));  // abandoned before it was asked anything: still sound
            return base::Failure{kAbandoned};
        }
        base::Result<system::Picture> result = worker->decode(fd, maxWidth, maxHeight);
        abandon.doneDecoding();
        sayOnceIfUnconfined(*worker);
        const bool neverAsked = !result.ok() && worker->fault() == WorkerFault::Died &&
                                !worker->asked() && !worker->abandoned();
        giveBack(std::move(worker));
        if (!neverAsked || attempt > 0) {
            return result;
        }
    }
}

// An idle worker found dead is passed over (and reaped, outside the lock) for the next.
base::Result<std::unique_ptr<WorkerProcess>> WorkerPool::acquire() {
    std::vector<std::unique_ptr<WorkerProcess>> dead;
    {
        std::lock_guard lock(mutex_);
        while (!idle_.empty()) {
            std::unique_ptr<WorkerProcess> worker = std::move(idle_.back());
            idle_.pop_back();
            if (worker->running()) {
                return worker;
            }
            live_.erase(worker.get());
            ++faults_.died;
            dead.push_back(std::move(worker));
        }
    }
    base::Result<std::unique_ptr<WorkerProcess>> worker = WorkerProcess::start(settings_);
    if (worker.ok()) {
        std::lock_guard lock(mutex_);
        live_.insert(worker.value().get());
        ++started_;
    } else {
        std::fprintf(stderr, "lumora: the picture decoder could not be started: %s\n",
                     worker.error().c_str());
    }
    return worker;
}

// A worker that faulted is ended here (its destructor); a sound one waits for the next picture.
void WorkerPool::giveBack(std::unique_ptr<WorkerProcess> worker) {
    std::lock_guard lock(mutex_);
    if (worker->fault() == WorkerFault::None && !worker->abandoned() &&
        idle_.size() < kMaxIdleWorkers) {
        idle_.push_back(std::move(worker));
        return;
    }
    live_.erase(worker.get());
    if (worker->abandoned()) {
        return;
    }
    switch (worker->fault()) {
        case WorkerFault::None:
            return;
        case WorkerFault::Died:
            ++faults_.died;
            return;
        case WorkerFault::Deadline:
            ++faults_.deadline;
            return;
        case WorkerFault::MemoryCap:
            ++faults_.memoryCap;
            return;
        case WorkerFault::Protocol:
            ++faults_.protocol;
            return;
    }
}

void WorkerPool::sayOnceIfUnconfined(const WorkerProcess& worker) {
    if (worker.greeted() && !worker.confined() && !toldUnconfined_.exchange(true)) {
        std::fprintf(stderr,
                     "lumora: the kernel refused to confine the picture decoder (%s); "
                     "pictures are decoded unconfined\n",
                     worker.unconfinedReason().c_str());
    }
}

// Each worker kills its own process, and only while it has not reaped it: a pid already freed
// (and perhaps another process's by now) is never signalled.
void WorkerPool::endAll() {
    std::lock_guard lock(mutex_);
    for (WorkerProcess* worker : live_) {
        worker->abandon();
    }
}

FaultCounts WorkerPool::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

int WorkerPool::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::vector<pid_t> WorkerPool::idleWorkers() const {
    std::lock_guard lock(mutex_);
    std::vector<pid_t> pids;
    for (const auto& worker : idle_) {
        pids.push_back(worker->pid());
    }
    return pids;
}

}  // namespace lumora::decoder
