#include "system/folder_listing.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "system/events.h"

namespace lumora::system {

// Shared by the window and the listing's thread, which keeps it alive after the window let go.
struct FolderListing::Job {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<base::Result<base::FolderEntries>> answer;
    bool late = false;     // the window stopped waiting: the answer comes through its events
    bool dropped = false;  // the window's thread only
};

FolderListing::FolderListing(FolderReading reading) : reading_(std::move(reading)) {}

FolderListing::~FolderListing() {
    drop();
}

std::optional<base::Result<base::FolderEntries>> FolderListing::list(const std::string& folder,
                                                                     base::Listing what,
                                                                     Arrived arrived) {
    auto job = std::make_shared<Job>();
    try {
        // Detached: a read stuck on an unanswering share must not hold up the window's end.
        std::thread([this, job, read = reading_.read, folder, what] {
            base::Result<base::FolderEntries> answer = read(folder, what);
            bool late = false;
            {
                const std::lock_guard<std::mutex> lock(job->mutex);
                job->answer = std::move(answer);
                late = job->late;
            }
            job->answered.notify_all();
            if (late) {
                postToWindowThread([this, job] { handOver(job); });
            }
        }).detach();
    } catch (const std::system_error& e) {
        // No thread to list on; the window's thread still does not wait.
        return base::Failure{"Cannot read folder: " + folder + " (" + e.what() + ")"};
    }

    std::unique_lock<std::mutex> lock(job->mutex);
    if (job->answered.wait_for(lock, reading_.patience,
                               [&job] { return job->answer.has_value(); })) {
        if (job->answer->ok()) {
            drop();
        }
        return std::move(job->answer);
    }
    job->late = true;
    lock.unlock();
    drop();
    job_ = std::move(job);
    arrived_ = std::move(arrived);
    return std::nullopt;
}

void FolderListing::drop() {
    if (job_) {
        job_->dropped = true;
        job_.reset();
    }
    arrived_ = nullptr;
}

// On the window's thread. A dropped job's owner may be gone, so it is not touched.
void FolderListing::handOver(const std::shared_ptr<Job>& job) {
    if (job->dropped) {
        return;
    }
    job_.reset();
    Arrived arrived = std::move(arrived_);
    arrived_ = nullptr;
    base::Result<base::FolderEntries> answer = [&job] {
        const std::lock_guard<std::mutex> lock(job->mutex);
        return std::move(*job->answer);
    }();
    if (arrived) {
        arrived(std::move(answer));  // last: it may destroy this object's window
    }
}

}  // namespace lumora::system
