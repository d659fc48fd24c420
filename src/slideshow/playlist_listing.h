#pragma once
// The folder scan of a refill, run on a thread of its own: the folder tree may sit on a slow
// network share, and the window keeps painting and taking keys while it is listed. The scan
// fills a playlist and a file list of its own; the window takes them over when it is done.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/file_list.h"
#include "base/result.h"
#include "base/string_list.h"
#include "playlist/module1.h"

namespace lumora::slideshow {

class PlaylistListing {
  public:
    // The scan to run; a test may hand in one that holds on demand.
    using Scan = std::function<base::Result<>(
        const std::string& folder, base::FileList& File1, base::StringList& files,
        const std::string& listFilePath, playlist::Module1::ScanProgress& progress)>;
    static base::Result<> scanOnDisk(const std::string& folder, base::FileList& File1,
                                     base::StringList& files, const std::string& listFilePath,
                                     playlist::Module1::ScanProgress& progress);

    // What a finished scan found: the pictures it appended in order, the file list left at the
    // last folder it listed, or why it failed (what it appended before the failure stays).
    struct Outcome {
        base::Result<> result;
        base::StringList files;
        base::FileList File1;
    };

    explicit PlaylistListing(Scan scan = scanOnDisk);
    void setScan(Scan scan) { scan_ = std::move(scan); }
    // Abandons a running scan without waiting for it.
    ~PlaylistListing();
    PlaylistListing(const PlaylistListing&) = delete;
    PlaylistListing& operator=(const PlaylistListing&) = delete;

    // Starts scanning `folder` into a playlist of at most `capacity` entries (further pictures
    // are counted but left out); `done` is called on the scan's thread when it ends (not for a
    // scan that was abandoned before). Abandons one that still runs.
    void start(const std::string& folder, const std::string& listFilePath, int32_t capacity,
               std::function<void()> done);
    // The finished scan's outcome, once; nothing while it runs or when none was started.
    std::optional<Outcome> take();
    // The running scan's result is no longer wanted: it stops at its next folder and is dropped.
    void abandon();
    bool running() const;
    int picturesFound() const;
    // Waits at most `patience` for the current scan to end; true when it has.
    bool waitFor(std::chrono::milliseconds patience);
    // Blocks until the current scan has ended (tests).
    void waitIdle();

  private:
    struct Job;
    Scan scan_;
    std::shared_ptr<Job> job_;
};

}  // namespace lumora::slideshow
