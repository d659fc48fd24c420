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
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "system/picture_loader.h"

namespace lumora::system {

class PicturePrefetcher {
  public:
    using Loaded = base::Result<Picture>;
    // A picture at the bounds it is decoded to (pixels).
    struct Request {
        std::string path;
        int maxWidth = 0;
        int maxHeight = 0;
        bool operator==(const Request&) const = default;
    };

    explicit PicturePrefetcher(PictureLoader& loader) : loader_(loader) {}
    ~PicturePrefetcher();
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Starts decoding `path` ahead at the given bounds, dropping whatever was held or queued
    // for another picture. Empty text only drops.
    void prefetch(const std::string& path, int maxWidth, int maxHeight);
    void cancel() { prefetch({}, 0, 0); }

    // The slide's own picture: the one decoded ahead while its file is unchanged, else decoded
    // now (whether or not decoding ahead is enabled). Waits at most `patience`; nothing while the
    // decode, or the look at whether the file changed since, is still under way, and the
    // finished callback tells when to take it.
    std::optional<Loaded> waitFor(const Request& request, std::chrono::milliseconds patience);
    // The same without waiting: the slide's picture if its decode has finished. A request that
    // is neither held nor under way (dropped meanwhile) is decoded again.
    std::optional<Loaded> takeIfReady(const Request& request) {
        return waitFor(request, std::chrono::milliseconds(0));
    }
    // Called on the worker thread each time a decode has finished and is held, and when a
    // picture decoded ahead is found unchanged for its slide.
    void onFinished(std::function<void()> callback);

    // Returns once the worker has nothing left to do (for tests and benchmarks).
    void waitIdle();
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

  private:
    // The picture wanted next, from its request to its decoded result. A picture decoded ahead
    // is Checking once its slide asks for it: the worker looks whether its file changed since,
    // and holds it for the slide, or decodes it again.
    struct Job {
        enum class Stage { Queued, Decoding, Held, Checking };
        Request request;
        uint64_t number = 0;  // tells a decode's job from a later one for the same request
        Stage stage = Stage::Queued;
        // Asked for by the slide itself, or checked for it: given to it as it is.
        bool forSlide = false;
        // Asked for by its slide while it was being decoded ahead: looked at once decoded.
        bool checkAfterDecode = false;
        // When held: the decode's result, and the stamp of the file the loader opened for it
        // (none when it could not be opened).
        std::optional<base::Result<Picture>> result;
        std::optional<FileStamp> stamp;
    };
    void run();
    // The job's file looked at again; true when it is still the one that was decoded.
    bool unchangedSinceItsDecode(std::unique_lock<std::mutex>& lock);
    void decode(std::unique_lock<std::mutex>& lock, std::optional<Loaded> stale);
    // The worker is done with job `number`; a job still held is told to the finished callback.
    void finish(std::unique_lock<std::mutex>& lock, uint64_t number);
    void queueLocked(Request request, bool forSlide);
    std::optional<Loaded> dropJobLocked();
    bool underWayLocked(const Request& request) const;
    bool heldLocked(const Request& request) const;
    bool forWorkerLocked() const;
    bool ownsLocked(uint64_t number) const;

    PictureLoader& loader_;
    bool enabled_ = true;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> job_;
    uint64_t jobsQueued_ = 0;
    // The decode on the worker thread while its job is decoding: abandoned when the job goes.
    DecodeAbandon* decoding_ = nullptr;
    bool busy_ = false;  // from taking a job until its result is held and told, or dropped
    std::function<void()> finished_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first request
};

}  // namespace lumora::system
