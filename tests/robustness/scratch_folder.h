#pragma once
// A temporary folder on memory-backed storage when the machine has it: the model and sequence
// checks make and scan hundreds of small trees, which a busy disk would slow to seconds.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace robustness {

class ScratchFolder {
  public:
    ScratchFolder() {
        const std::string base = ::access("/dev/shm", W_OK) == 0
                                     ? std::string("/dev/shm")
                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/lumora-robust-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !root_.empty(); }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Writes `bytes` to `relative`, making its folders.
    std::string file(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path full = path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full.string();
    }

  private:
    std::string root_;
};

}  // namespace robustness
