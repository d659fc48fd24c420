#pragma once
// A folder reader for the chooser's lists that holds the folders a test names until it lets them
// go, as a share that does not answer would; other folders are read from disk. Its patience is
// nil, so every listing reaches the window through its events, and the tests settle them by
// waiting for those events, never for time to pass.

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "base/folder_reader.h"
#include "system/events.h"
#include "system/folder_listing.h"

namespace testing_support {

// Runs the window's events until `done` holds, waiting for the ones the listings post.
inline void settleListings(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

class HeldFolders {
  public:
    HeldFolders() = default;
    // Lets every folder go and waits for the listings that held, so none outlives the test.
    ~HeldFolders() {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->held.clear();
        state_->changed.notify_all();
        state_->changed.wait(lock, [this] { return state_->ended == state_->entered; });
    }
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    lumora::system::FolderReading reading() const {
        return {[state = state_](const std::string& folder, lumora::base::Listing what) {
                    state->waitWhileHeld(folder);
                    return lumora::base::readFolder(folder, what);
                },
                std::chrono::milliseconds(0)};
    }

    void hold(const std::string& folder) {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        state_->held.insert(folder);
    }
    // Until `listings` listings of the folder have started and hold.
    void waitUntilHeld(const std::string& folder, int listings = 1) {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->changed.wait(lock, [&] { return state_->holding[folder] >= listings; });
    }
    // Waits until `listings` listings of the folder hold, lets the folder go, waits until their
    // threads have ended, having handed their answers to the window's events, and runs those.
    void letGo(const std::string& folder, int listings = 1) {
        waitUntilHeld(folder, listings);
        {
            std::unique_lock<std::mutex> lock(state_->mutex);
            state_->held.erase(folder);
            state_->changed.notify_all();
            state_->changed.wait(lock, [&] { return state_->holding[folder] == 0; });
        }
        lumora::system::runPendingEvents();
    }

  private:
    struct State : std::enable_shared_from_this<State> {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> held;
        std::map<std::string, int> holding;  // listings of a folder held and not yet ended
        int entered = 0;                     // listings that held
        int ended = 0;

        // A held listing counts as ended only once its thread has: by then the listing has
        // handed its answer to the window's events.
        struct EndOfThread {
            std::shared_ptr<State> state;
            std::string folder;
            ~EndOfThread() {
                const std::lock_guard<std::mutex> lock(state->mutex);
                --state->holding[folder];
                ++state->ended;
                state->changed.notify_all();
            }
        };

        void waitWhileHeld(const std::string& folder) {
            std::unique_lock<std::mutex> lock(mutex);
            if (held.count(folder) == 0) {
                return;
            }
            ++holding[folder];
            ++entered;
            thread_local std::optional<EndOfThread> endOfThread;
            endOfThread.emplace(shared_from_this(), folder);
            changed.notify_all();
            changed.wait(lock, [&] { return held.count(folder) == 0; });
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testing_support
