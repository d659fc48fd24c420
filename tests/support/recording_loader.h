#pragma once
// A picture loader that records every decode of a file it opened and the thread it ran on, and
// can hold a decode until the test lets it finish.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/in_process_loader.h"

using namespace lumora;

class RecordingLoader : public formats::InProcessLoader {
  public:
    struct Load {
        std::string path;
        bool onTestThread;
    };

  protected:
    // Every file the loader opened, as /proc names it, and the thread that decodes it.
    base::Result<system::Picture> decodeOpenFile(int fd, int maxWidth, int maxHeight,
                                                 system::DecodeAbandon& abandon) override {
        std::error_code ignored;
        const std::string path =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored);
        std::unique_lock lock(mutex_);
        loads_.push_back({path, std::this_thread::get_id() == testThread_});
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holding_; });
        lock.unlock();
        return formats::InProcessLoader::decodeOpenFile(fd, maxWidth, maxHeight, abandon);
    }

  public:
    std::vector<Load> loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        loads_.clear();
    }
    // Loads started from now on wait in the loader until release().
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    void waitForLoads(size_t count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return loads_.size() >= count; });
    }

  private:
    const std::thread::id testThread_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<Load> loads_;
    bool holding_ = false;
};
