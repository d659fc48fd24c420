#pragma once
// A window's folder listing, read on a thread of its own: a folder on a network share may take
// long to answer, or hang while the share is gone, and the window must keep taking clicks and
// keys meanwhile. The window waits a moment for the listing, so a folder that answers promptly
// is listed at once, as if read in place; a slower one reaches the window's thread when it
// answers.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/folder_reader.h"
#include "base/result.h"

namespace lumora::system {

// How the windows read a folder and how long they wait for it; a test may hand in a reader that
// holds on demand.
struct FolderReading {
    using Read =
        std::function<base::Result<base::FolderEntries>(const std::string&, base::Listing)>;
    Read read = base::readFolder;
    // Long enough for a local folder of thousands of entries, short enough to go unnoticed.
    std::chrono::milliseconds patience{20};
};

class FolderListing {
  public:
    using Arrived = std::function<void(base::Result<base::FolderEntries>)>;

    explicit FolderListing(FolderReading reading = {});
    ~FolderListing();  // drops the listing under way
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // Lists `folder`. A folder that answers within the patience is returned; otherwise nothing,
    // and `arrived` gets the listing on the window's thread when it answers, unless it was
    // dropped before. The listing under way is dropped unless the folder promptly fails, since a
    // failed folder leaves its control as it was.
    std::optional<base::Result<base::FolderEntries>> list(const std::string& folder,
                                                          base::Listing what, Arrived arrived);
    // The listing under way is no longer wanted: its answer is never handed over.
    void drop();
    bool pending() const { return job_ != nullptr; }

  private:
    struct Job;
    void handOver(const std::shared_ptr<Job>& job);

    FolderReading reading_;
    std::shared_ptr<Job> job_;
    Arrived arrived_;
};

}  // namespace lumora::system
