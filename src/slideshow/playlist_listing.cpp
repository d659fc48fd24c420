/*
 * Runs one folder scan at a time on a detached thread that shares a Job with the window. The
 * thread fills an Outcome, stores it unless the scan was abandoned, calls done, then marks the job
 * finished and wakes any waiters. The window reads the job through take, running, waitFor and
 * waitIdle, each under the job's mutex; picturesFound reads the progress without it. abandon flags
 * the progress and drops the window's reference, while the thread's own copy keeps the job alive.
 */
#include "slideshow/playlist_listing.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace lumora::slideshow {

// Shared by the window and the scan's thread; the thread keeps it alive after the window let go.
struct PlaylistListing::Job {
    playlist::Module1::ScanProgress progress;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    // Empty until a scan that was not abandoned stores its result, and empty again after take.
    std::optional<Outcome> outcome;
};

base::Result<> PlaylistListing::scanOnDisk(const std::string& folder, base::FileList& File1,
                                           base::StringList& files, const std::string& listFilePath,
                                           playlist::Module1::ScanProgress& progress) {
    return playlist::Module1::scanFolders(folder, File1, files, listFilePath, &progress);
}

PlaylistListing::PlaylistListing(Scan scan) : scan_(std::move(scan)) {}

PlaylistListing::~PlaylistListing() {
    abandon();
}

void PlaylistListing::start(const std::string& folder, const std::string& listFilePath,
                            int32_t capacity, std::function<void()> done) {
    // Abandoning first means an older scan can never fill this job, because its thread keeps its
    // own.
    abandon();
    auto job = std::make_shared<Job>();
    job_ = job;
    // Detached: a scan stuck on an unanswering share must not hold up the window's end.
    std::thread([job, scan = scan_, folder, listFilePath, capacity, done = std::move(done)] {
        Outcome outcome{base::Result<>{}, base::StringList(capacity), {}};
        outcome.result = scan(folder, outcome.File1, outcome.files, listFilePath, job->progress);
        {
            const std::lock_guard<std::mutex> lock(job->mutex);
            if (!job->progress.abandoned()) {
                job->outcome = std::move(outcome);
            }
        }
        // Told before the end is marked, so that whoever waited for the end finds it told.
        if (!job->progress.abandoned() && done) {
            done();
        }
        {
            const std::lock_guard<std::mutex> lock(job->mutex);
            job->finished = true;
        }
        job->ended.notify_all();
    }).detach();
}

std::optional<PlaylistListing::Outcome> PlaylistListing::take() {
    if (!job_) {
        return std::nullopt;
    }
    const std::lock_guard<std::mutex> lock(job_->mutex);
    // Moving leaves the optional engaged, hence the reset, so a second take returns nothing.
    std::optional<Outcome> outcome = std::move(job_->outcome);
    job_->outcome.reset();
    return outcome;
}

void PlaylistListing::abandon() {
    if (job_) {
        job_->progress.abandon();
        job_.reset();
    }
}

bool PlaylistListing::running() const {
    if (!job_) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(job_->mutex);
    return !job_->finished;
}

int PlaylistListing::picturesFound() const {
    return job_ ? job_->progress.picturesFound() : 0;
}

bool PlaylistListing::waitFor(std::chrono::milliseconds patience) {
    if (!job_) {
        return false;
    }
    std::unique_lock<std::mutex> lock(job_->mutex);
    // The predicate guards against spurious wakeups; the result says whether finished was seen
    // before patience ran out.
    return job_->ended.wait_for(lock, patience, [this] { return job_->finished; });
}

void PlaylistListing::waitIdle() {
    if (!job_) {
        return;
    }
    std::unique_lock<std::mutex> lock(job_->mutex);
    job_->ended.wait(lock, [this] { return job_->finished; });
}

}  // namespace lumora::slideshow
