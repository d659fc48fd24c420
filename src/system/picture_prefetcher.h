#pragma once
// Decodes the picture the next slide will show on a worker thread while the current one is on
// screen, so the slide itself only swaps pictures. Holds at most one decoded picture ahead.
//
// The worker only runs the picture loader, which touches no widget; results come back as plain
// data. A decode that failed is kept like a picture when the file was read (the slide reports it
// at its own time, without paying a stalled decode twice); one whose file could not be opened is
// not: the slide opens it again itself.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "system/picture_loader.h"

namespace ui {

class PicturePrefetcher {
  public:
    explicit PicturePrefetcher(const PictureLoader& loader) : loader_(loader) {}
    ~PicturePrefetcher();
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Starts decoding `path` at the given bounds, dropping whatever was held or queued for
    // another picture. Empty text only drops.
    void prefetch(const std::string& path, int maxWidth, int maxHeight);
    // The decoded picture for exactly this request when its file is unchanged since it was
    // read; waits when that decode is under way. Nothing otherwise: the caller loads it itself.
    std::optional<LoadResult> take(const std::string& path, int maxWidth, int maxHeight);
    void cancel() { prefetch({}, 0, 0); }

    // Returns once the worker has nothing left to do (for tests and benchmarks).
    void waitIdle();
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

  private:
    struct Request {
        std::string path;
        int maxWidth = 0;
        int maxHeight = 0;
        bool operator==(const Request&) const = default;
    };
    void run();

    const PictureLoader& loader_;
    bool enabled_ = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> target_;  // the latest request, until dropped or taken
    std::optional<Request> queued_;
    std::optional<Request> working_;
    std::optional<Request> heldFor_;
    LoadResult held_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first request
};

}  // namespace ui
