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
    job_ = Job{std::move(request), ++jobsQueued_, Job::Stage::Queued, forSlide, false, {}, {}};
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

bool PicturePrefetcher::forWorkerLocked() const {
    return job_ && (job_->stage == Job::Stage::Queued || job_->stage == Job::Stage::Checking);
}

bool PicturePrefetcher::ownsLocked(uint64_t number) const {
    return !stopping_ && job_ && job_->number == number;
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
    if (job_->stage == Job::Stage::Held || job_->stage == Job::Stage::Checking) {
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
    if (heldLocked(request) && !job_->forSlide) {
        job_->stage = Job::Stage::Checking;  // decoded ahead: its file may have changed since
        job_->forSlide = true;
        changed_.notify_all();
    } else if (underWayLocked(request) && !job_->forSlide) {
        // Decoding ahead still: the file may change under that decode, so it is looked at once
        // the decode is done. One not begun yet is simply decoded for the slide.
        job_->checkAfterDecode = job_->stage == Job::Stage::Decoding;
        job_->forSlide = true;
    } else if (!heldLocked(request) && !underWayLocked(request)) {
        std::optional<Loaded> dropped = dropJobLocked();  // another picture's
        queueLocked(request, true);
        lock.unlock();
        changed_.notify_all();
        dropped.reset();
        lock.lock();
    }
    const bool done =
        changed_.wait_for(lock, patience, [&] { return stopping_ || !underWayLocked(request); });
    if (!done || !heldLocked(request)) {
        return std::nullopt;  // still under way, or stopping: nobody will ask again
    }
    std::optional<Loaded> result = std::move(job_->result);
    job_.reset();
    return result;
}

void PicturePrefetcher::waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_ && !forWorkerLocked(); });
}

void PicturePrefetcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || forWorkerLocked(); });
        if (stopping_) {
            return;
        }
        busy_ = true;
        const uint64_t number = job_->number;
        if (job_->stage == Job::Stage::Queued) {
            decode(lock, std::nullopt);
        } else if (unchangedSinceItsDecode(lock)) {
            if (ownsLocked(number)) {
                job_->stage = Job::Stage::Held;
            }
        } else if (ownsLocked(number)) {
            decode(lock, std::move(job_->result));  // replaced or rewritten since
        }
        finish(lock, number);
    }
}

bool PicturePrefetcher::unchangedSinceItsDecode(std::unique_lock<std::mutex>& lock) {
    const std::optional<FileStamp> decoded = job_->stamp;
    if (!decoded) {
        return false;  // it could not be opened then: it is opened again now
    }
    const std::string path = job_->request.path;
    lock.unlock();
    // Looked up here rather than on the window's thread, which a slow file system would hold up.
    const std::optional<FileStamp> now = FileStamp::of(path);
    lock.lock();
    return now == decoded;
}

void PicturePrefetcher::decode(std::unique_lock<std::mutex>& lock, std::optional<Loaded> stale) {
    job_->stage = Job::Stage::Decoding;
    job_->result.reset();
    const Request request = job_->request;
    const uint64_t number = job_->number;
    DecodeAbandon abandon;
    decoding_ = &abandon;
    lock.unlock();
    stale.reset();  // freed outside the lock
    std::optional<base::Result<DecodedFile>> loaded =
        loader_.loadAbandonable(request.path, request.maxWidth, request.maxHeight, abandon);
    lock.lock();
    decoding_ = nullptr;
    // Kept only when its job is still the picture wanted next (a dropped job is gone).
    if (ownsLocked(number)) {
        job_->stage = job_->checkAfterDecode ? Job::Stage::Checking : Job::Stage::Held;
        job_->checkAfterDecode = false;
        if (loaded->ok()) {
            job_->stamp = loaded->value().stamp;
            job_->result = std::move(loaded->value().picture);
        } else {
            job_->stamp.reset();
            job_->result = Loaded(base::Failure{loaded->error()});
        }
        return;
    }
    lock.unlock();
    loaded.reset();  // freed outside the lock
    lock.lock();
}

void PicturePrefetcher::finish(std::unique_lock<std::mutex>& lock, uint64_t number) {
    const bool held = ownsLocked(number) && job_->stage == Job::Stage::Held;
    if (held && finished_) {  // told before waitIdle() can return
        const std::function<void()> finished = finished_;
        lock.unlock();
        finished();
        lock.lock();
    }
    busy_ = false;
    changed_.notify_all();
}

}  // namespace lumora::system
