#pragma once
// Decodes pictures on a worker thread: the one the next slide will show while the current one is
// on screen, so the slide itself only swaps pictures, and the slide's own when it was not decoded
// ahead, so the window never waits on a decoder longer than it chooses to. Holds at most one
// decoded picture.
//
// The worker only runs the picture loader, which touches no widget; results come back as plain
// data. A decode that failed is kept like a picture (the slide reports it at its own time,
// without paying a stalled decode twice).
//
// A decode no longer wanted (another picture asked for, cancelled, the prefetcher destroyed) is
// abandoned, so a hanging decoder never holds up the next picture or the window's thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "system/picture_loader.h"

namespace lumora::system {

class PicturePrefetcher {
  public:
    explicit PicturePrefetcher(const PictureLoader& loader) : loader_(loader) {}
    ~PicturePrefetcher();
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Starts decoding `path` ahead at the given bounds, dropping whatever was held or queued
    // for another picture. Empty text only drops.
    void prefetch(const std::string& path, int maxWidth, int maxHeight);
    void cancel() { prefetch({}, 0, 0); }

    // The slide's own picture: the one decoded ahead while its file is unchanged, else decoded
    // now (whether or not decoding ahead is enabled). Waits at most `patience`; a decode still
    // under way then comes back pending, and the finished callback tells when to ask again.
    struct SlidePicture {
        bool pending = false;
        LoadResult result;
    };
    SlidePicture forSlide(const std::string& path, int maxWidth, int maxHeight,
                          std::chrono::milliseconds patience);
    // Called on the worker thread each time a decode has finished and is held.
    void onFinished(std::function<void()> callback);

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
    void queueLocked(Request request, bool forSlide);
    LoadResult takeHeldLocked();
    bool underWayLocked(const Request& request) const;
    void abandonWorkingLocked();

    const PictureLoader& loader_;
    bool enabled_ = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Request> target_;  // the latest request, until dropped or taken
    std::optional<Request> queued_;
    std::optional<Request> working_;
    DecodeAbandon* workingAbandon_ = nullptr;  // the worker's, while it decodes
    bool workingAbandoned_ = false;
    std::optional<Request> heldFor_;
    LoadResult held_;
    // Asked for by the slide itself: read at its tick, so used without a look at its stamp.
    bool queuedForSlide_ = false;
    bool workingForSlide_ = false;
    bool heldForSlide_ = false;
    std::function<void()> finished_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first request
};

}  // namespace lumora::system
