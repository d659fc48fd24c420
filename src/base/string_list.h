#pragma once
// The hidden list control: an ordered list of texts with a 16-bit count. Reading past the end
// gives empty text, as the slideshow expects when its position runs over the playlist.

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::base {

// Lists whose count is a signed 16-bit number, as the windows read them, hold at most this many.
constexpr int16_t kMaxCount16 = INT16_MAX;

class StringList {
  public:
    static constexpr int kMaxEntries = kMaxCount16;

    // Appends at the end; returns false (and drops the entry) once the list is full.
    bool append(std::string entry) {
        if (entries_.size() >= kMaxEntries) {
            return false;
        }
        entries_.push_back(std::move(entry));
        return true;
    }
    int16_t count() const { return static_cast<int16_t>(entries_.size()); }
    std::string entry(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
            return {};
        }
        return entries_[static_cast<size_t>(index)];
    }

  private:
    std::vector<std::string> entries_;
};

}  // namespace lumora::base
