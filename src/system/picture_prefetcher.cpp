#include "system/picture_prefetcher.h"

namespace lumora::system {

PicturePrefetcher::~PicturePrefetcher() {
    std::optional<Loaded> dropped;  // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped = dropJobLocked();
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void PicturePrefetcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        cancel();
    }
}

void PicturePrefetcher::prefetch(const std::string& path, int maxWidth, int maxHeight) {
    Request request{path, maxWidth, maxHeight};
    std::optional<Loaded> dropped;  // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        if (!path.empty() && enabled_ && job_ && job_->request == request) {
            return;  // held or under way already
        }
        dropped = dropJobLocked();
        if (!path.empty() && enabled_) {
            queueLocked(std::move(request), false);
        }
    }
    changed_.notify_all();
}

void PicturePrefetcher::queueLocked(Request request, bool forSlide) {
    job_ = Job{std::move(request), ++jobsQueued_, Job::Stage::Queued, forSlide, {}, {}};
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { run(); });
    }
}

bool PicturePrefetcher::underWayLocked(const Request& request) const {
    return job_ && job_->request == request && job_->stage != Job::Stage::Held;
}

bool PicturePrefetcher::heldLocked(const Request& request) const {
    return job_ && job_->request == request && job_->stage == Job::Stage::Held;
}

// Called with the lock held. A decode under way is cut short at once, without waiting on it;
// a held result is handed back to be freed outside the lock.
std::optional<PicturePrefetcher::Loaded> PicturePrefetcher::dropJobLocked() {
    if (!job_) {
        return std::nullopt;
    }
    if (job_->stage == Job::Stage::Decoding && decoding_) {
        decoding_->abandon();
    }
    std::optional<Loaded> held;
    if (job_->stage == Job::Stage::Held) {
        held = std::move(job_->result);
    }
    job_.reset();
    return held;
}

void PicturePrefetcher::onFinished(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    finished_ = std::move(callback);
}

std::optional<PicturePrefetcher::Loaded> PicturePrefetcher::waitFor(
    const Request& request, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!heldLocked(request) && !underWayLocked(request)) {
            std::optional<Loaded> dropped = dropJobLocked();  // another picture's
            queueLocked(request, true);
            lock.unlock();
            changed_.notify_all();
            dropped.reset();
            lock.lock();
        }
        const bool done = changed_.wait_for(lock, patience,
                                            [&] { return stopping_ || !underWayLocked(request); });
        if (!done || !heldLocked(request)) {
            return std::nullopt;  // still decoding, or stopping: nobody will ask again
        }
        Job job = std::move(*job_);
        job_.reset();
        lock.unlock();
        if (job.forSlide) {
            return std::move(job.result);
        }
        const std::optional<FileStamp> now = FileStamp::of(request.path);
        if (now && job.stamp && *now == *job.stamp) {
            return std::move(job.result);
        }
        job = {};  // replaced or rewritten since it was decoded ahead: decode it again now
        lock.lock();
    }
}

void PicturePrefetcher::waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_ && !(job_ && job_->stage == Job::Stage::Queued); });
}

void PicturePrefetcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock,
                      [&] { return stopping_ || (job_ && job_->stage == Job::Stage::Queued); });
        if (stopping_) {
            return;
        }
        job_->stage = Job::Stage::Decoding;
        const Request request = job_->request;
        const uint64_t number = job_->number;
        DecodeAbandon abandon;
        decoding_ = &abandon;
        busy_ = true;
        lock.unlock();
        // Taken before the decode opens the file: a file replaced in between shows as changed.
        std::optional<FileStamp> stamp = FileStamp::of(request.path);
        std::optional<Loaded> result =
            loader_.loadAbandonable(request.path, request.maxWidth, request.maxHeight, abandon);
        lock.lock();
        decoding_ = nullptr;
        // Kept only when its job is still the picture wanted next (a dropped job is gone).
        const bool kept = !stopping_ && job_ && job_->number == number;
        if (kept) {
            job_->stage = Job::Stage::Held;
            job_->result = std::move(result);
            job_->stamp = stamp;
        } else {
            lock.unlock();
            result.reset();  // freed outside the lock
            lock.lock();
        }
        if (kept && finished_) {  // told before waitIdle() can return
            const std::function<void()> finished = finished_;
            lock.unlock();
            finished();
            lock.lock();
        }
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace lumora::system
