#include "system/picture_prefetcher.h"

namespace ui {

PicturePrefetcher::~PicturePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.reset();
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
        if (!path.empty() && enabled_ &&
            (heldFor_ == request || working_ == request || queued_ == request)) {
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
        if (!path.empty() && enabled_) {
            target_ = request;
            queued_ = std::move(request);
            if (!worker_.joinable()) {
                worker_ = std::thread([this] { run(); });
            }
        }
    }
    changed_.notify_all();
}

std::optional<LoadResult> PicturePrefetcher::take(const std::string& path, int maxWidth,
                                                  int maxHeight) {
    const Request request{path, maxWidth, maxHeight};
    std::optional<LoadResult> taken;
    {
        std::unique_lock lock(mutex_);
        if (queued_ == request) {
            queued_.reset();  // not started: loading it here is as quick as waiting
            target_.reset();
            return std::nullopt;
        }
        changed_.wait(lock, [&] { return working_ != request; });
        if (heldFor_ != request) {
            return std::nullopt;
        }
        taken = std::move(held_);
        held_ = {};
        heldFor_.reset();
    }
    const std::optional<FileStamp> now = FileStamp::of(path);
    if (!now || *now != taken->stamp) {
        return std::nullopt;  // replaced or rewritten since it was decoded
    }
    return taken;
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
        queued_.reset();
        lock.unlock();
        LoadResult result = loader_.load(working_->path, working_->maxWidth, working_->maxHeight);
        lock.lock();
        // Kept only when it is still the picture wanted next and its file was read.
        const bool fileRead = result.stamp != FileStamp{};
        if (fileRead && target_ == working_ && !stopping_) {
            heldFor_ = std::move(working_);
            held_ = std::move(result);
        } else {
            lock.unlock();
            result = {};  // freed outside the lock
            lock.lock();
        }
        working_.reset();
        changed_.notify_all();
    }
}

}  // namespace ui
