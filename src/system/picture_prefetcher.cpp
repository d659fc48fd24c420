#include "system/picture_prefetcher.h"

namespace lumora::system {

PicturePrefetcher::~PicturePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.reset();
        abandonWorkingLocked();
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
    LoadResult dropped;  // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        if (!path.empty() && enabled_ && (heldFor_ == request || underWayLocked(request))) {
            target_ = std::move(request);
            return;
        }
        if (heldFor_) {
            dropped = std::move(held_);
            held_ = {};
            heldFor_.reset();
        }
        queued_.reset();
        target_.reset();
        abandonWorkingLocked();
        if (!path.empty() && enabled_) {
            queueLocked(std::move(request), false);
        }
    }
    changed_.notify_all();
}

void PicturePrefetcher::queueLocked(Request request, bool forSlide) {
    target_ = request;
    queued_ = std::move(request);
    queuedForSlide_ = forSlide;
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { run(); });
    }
}

bool PicturePrefetcher::underWayLocked(const Request& request) const {
    return (working_ == request && !workingAbandoned_) || queued_ == request;
}

// Called with the lock held: a loader cuts its decode short at once, without waiting on it.
void PicturePrefetcher::abandonWorkingLocked() {
    if (workingAbandon_ && !workingAbandoned_) {
        workingAbandoned_ = true;
        workingAbandon_->abandon();
    }
}

LoadResult PicturePrefetcher::takeHeldLocked() {
    LoadResult taken = std::move(held_);
    held_ = {};
    heldFor_.reset();
    return taken;
}

void PicturePrefetcher::onFinished(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    finished_ = std::move(callback);
}

PicturePrefetcher::SlidePicture PicturePrefetcher::forSlide(const std::string& path, int maxWidth,
                                                            int maxHeight,
                                                            std::chrono::milliseconds patience) {
    const Request request{path, maxWidth, maxHeight};
    std::unique_lock lock(mutex_);
    for (;;) {
        if (heldFor_ != request && !underWayLocked(request)) {
            LoadResult dropped = takeHeldLocked();  // another picture's: freed outside the lock
            queued_.reset();
            abandonWorkingLocked();
            queueLocked(request, true);
            lock.unlock();
            changed_.notify_all();
            dropped = {};
            lock.lock();
        } else {
            target_ = request;
        }
        const bool done = changed_.wait_for(lock, patience,
                                            [&] { return stopping_ || !underWayLocked(request); });
        if (!done) {
            return {true, {}};
        }
        if (heldFor_ != request) {
            return {true, {}};  // stopping: nobody will ask again
        }
        const bool readAtTick = heldForSlide_;
        SlidePicture got{false, takeHeldLocked()};
        lock.unlock();
        if (readAtTick) {
            return got;
        }
        const std::optional<FileStamp> now = FileStamp::of(path);
        if (now && *now == got.result.stamp && got.result.stamp != FileStamp{}) {
            return got;
        }
        got = {};  // replaced or rewritten since it was decoded ahead: decode it again now
        lock.lock();
    }
}

void PicturePrefetcher::waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !queued_ && !working_; });
}

void PicturePrefetcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || queued_; });
        if (stopping_) {
            return;
        }
        working_ = std::move(queued_);
        workingForSlide_ = queuedForSlide_;
        queued_.reset();
        DecodeAbandon abandon;
        workingAbandon_ = &abandon;
        workingAbandoned_ = false;
        const Request request = *working_;
        lock.unlock();
        LoadResult result =
            loader_.loadAbandonable(request.path, request.maxWidth, request.maxHeight, abandon);
        lock.lock();
        workingAbandon_ = nullptr;
        // Kept only when it is still the picture wanted next.
        const bool kept = target_ == working_ && !stopping_ && !workingAbandoned_;
        if (kept) {
            heldFor_ = std::move(working_);
            heldForSlide_ = workingForSlide_;
            held_ = std::move(result);
        } else {
            lock.unlock();
            result = {};  // freed outside the lock
            lock.lock();
        }
        if (kept && finished_) {  // told before waitIdle() can return
            const std::function<void()> finished = finished_;
            lock.unlock();
            finished();
            lock.lock();
        }
        working_.reset();
        changed_.notify_all();
    }
}

}  // namespace lumora::system
