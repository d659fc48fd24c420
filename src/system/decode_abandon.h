#pragma once
// Lets the thread that asked for a decode give it up from another thread. The loader says how its
// decode can be cut short while it runs; abandon() cuts it at once, or, when it comes first, the
// loader learns before it starts that the decode is no longer wanted.

#include <functional>
#include <mutex>

namespace lumora::system {

class DecodeAbandon {
  public:
    DecodeAbandon() = default;
    DecodeAbandon(const DecodeAbandon&) = delete;
    DecodeAbandon& operator=(const DecodeAbandon&) = delete;

    void abandon();

    // For the loader: `cut` runs on abandon() until doneDecoding() returns. False, with nothing
    // kept, when the decode was abandoned already.
    bool whileDecoding(std::function<void()> cut);
    void doneDecoding();

  private:
    std::mutex mutex_;  // held while `cut` runs, so it never runs after doneDecoding()
    bool abandoned_ = false;
    std::function<void()> cut_;
};

}  // namespace lumora::system
