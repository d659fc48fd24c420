#include "decoder/worker_pool.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "system/unique_fd.h"

namespace lumora::decoder {
namespace {

constexpr std::size_t kMaxIdleWorkers = 2;
constexpr const char* kAbandoned = "no longer wanted";

}  // namespace

WorkerLoader::WorkerLoader(WorkerSettings settings) : settings_(std::move(settings)) {}

WorkerLoader::~WorkerLoader() = default;

void WorkerLoader::prepare() {
    std::string error;
    if (auto worker = acquire(error)) {
        giveBack(std::move(worker));
    }
}

system::LoadResult WorkerLoader::load(const std::string& path, int maxWidth, int maxHeight) const {
    system::DecodeAbandon never;
    return loadAbandonable(path, maxWidth, maxHeight, never);
}

system::LoadResult WorkerLoader::loadAbandonable(const std::string& path, int maxWidth,
                                                 int maxHeight,
                                                 system::DecodeAbandon& abandon) const {
    if (path.empty()) {
        return {};
    }
    system::LoadResult result;
    const system::UniqueFd file(system::openPictureFile(path, result.stamp, result.error));
    if (file.get() < 0) {
        result.ok = false;
        return result;
    }
    std::string error;
    std::unique_ptr<WorkerProcess> worker = acquire(error);
    if (!worker) {
        return system::LoadResult{false, {}, error, result.stamp};
    }
    WorkerProcess* const decoding = worker.get();
    if (!abandon.whileDecoding([decoding] { decoding->abandon(); })) {
        giveBack(std::move(worker));  // abandoned before it was asked anything: still sound
        return system::LoadResult{false, {}, kAbandoned, result.stamp};
    }
    const system::FileStamp stamp = result.stamp;
    result = worker->decode(file.get(), maxWidth, maxHeight);
    abandon.doneDecoding();
    result.stamp = stamp;
    sayOnceIfUnconfined(*worker);
    giveBack(std::move(worker));
    return result;
}

std::unique_ptr<WorkerProcess> WorkerLoader::acquire(std::string& error) const {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<WorkerProcess> worker = std::move(idle_.back());
            idle_.pop_back();
            return worker;
        }
    }
    std::unique_ptr<WorkerProcess> worker = WorkerProcess::start(settings_, error);
    if (worker) {
        std::lock_guard lock(mutex_);
        running_.insert(worker->startedPid());
        ++started_;
    } else {
        std::fprintf(stderr, "lumora: the picture decoder could not be started: %s\n",
                     error.c_str());
    }
    return worker;
}

// A worker that faulted is ended here (its destructor); a sound one waits for the next picture.
void WorkerLoader::giveBack(std::unique_ptr<WorkerProcess> worker) const {
    std::lock_guard lock(mutex_);
    if (worker->fault() == WorkerFault::None && !worker->abandoned() &&
        idle_.size() < kMaxIdleWorkers) {
        idle_.push_back(std::move(worker));
        return;
    }
    running_.erase(worker->startedPid());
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

void WorkerLoader::sayOnceIfUnconfined(const WorkerProcess& worker) const {
    if (worker.greeted() && !worker.confined() && !toldUnconfined_.exchange(true)) {
        std::fprintf(stderr,
                     "lumora: the kernel refused to confine the picture decoder (%s); "
                     "pictures are decoded unconfined\n",
                     worker.unconfinedReason().c_str());
    }
}

void WorkerLoader::endAll() const {
    std::lock_guard lock(mutex_);
    for (pid_t pid : running_) {
        ::kill(pid, SIGKILL);
    }
}

FaultCounts WorkerLoader::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<pid_t> WorkerLoader::idleWorkers() const {
    std::lock_guard lock(mutex_);
    std::vector<pid_t> pids;
    for (const auto& worker : idle_) {
        pids.push_back(worker->pid());
    }
    return pids;
}

}  // namespace lumora::decoder
