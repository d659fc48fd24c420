#pragma once
// The hidden list control: an ordered list of texts. Reading past the end gives empty text, as
// the slideshow expects when its position runs over the playlist.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace lumora::base {

class StringList {
  public:
    // Positions and counts are 32-bit: wide enough for any library that fits in memory.
    static constexpr int32_t kUnbounded = INT32_MAX;

    StringList() = default;
    // A list that holds at most `capacity` entries, so that one pass of a huge library cannot
    // grow without end.
    explicit StringList(int32_t capacity) : capacity_(capacity) {}

    // Appends at the end; returns false (and drops the entry) once the list is full.
    bool append(std::string entry) {
        if (count() >= capacity_) {
            return false;
        }
        entries_.push_back(std::move(entry));
        return true;
    }
    // Moves every entry of `more` onto the end, as far as this list has room.
    void appendAll(StringList&& more) {
        const auto room = static_cast<size_t>(capacity_ - count());
        const size_t taken = std::min(room, more.entries_.size());
        entries_.insert(
            entries_.end(), std::make_move_iterator(more.entries_.begin()),
            std::make_move_iterator(more.entries_.begin() + static_cast<std::ptrdiff_t>(taken)));
        more.entries_.clear();
    }
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    int32_t capacity() const { return capacity_; }
    std::string entry(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
            return {};
        }
        return entries_[static_cast<size_t>(index)];
    }

  private:
    std::vector<std::string> entries_;
    int32_t capacity_ = kUnbounded;
};

}  // namespace lumora::base
