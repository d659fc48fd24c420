#pragma once
// The rules of the show's state, in one place: the slide delays, the flags, the moves of the
// slide position `slideIndex` (a 32-bit signed number, like the playlist's count) and the
// playlist's bound.

#include <cstdint>

namespace lumora::slideshow {

namespace delay {
constexpr int kDefaultMs = 7000;    // the first delay, unless the start screen sets another
constexpr int kShortestMs = 600;    // Up never goes below this
constexpr int kLongestMs = 64900;   // Down never goes above this
constexpr int kStepMs = 900;        // what Up takes off and Down adds
constexpr int kUpFromMs = 1500;     // Up acts from this delay on
constexpr int kDownUpToMs = 64000;  // Down acts up to this delay
}  // namespace delay

// Flags: 16-bit, true is -1 and false 0; any value but 0 counts as true.
namespace flag {
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr bool isSet(int16_t value) {
    return value != 0;
}
}  // namespace flag

// The only code that moves `slideIndex`. It never passes INT32_MAX, so Right held down past the
// end of the playlist cannot overflow it: the next tick starts over.
namespace position {

// One on, after a slide and for Right.
inline void step(int32_t& slideIndex) {
    if (slideIndex < INT32_MAX) {
        ++slideIndex;
    }
}

// One back, for Left; false at the first entry, where it stays.
inline bool stepBack(int32_t& slideIndex) {
    if (slideIndex <= 0) {
        return false;
    }
    --slideIndex;
    return true;
}

// The first entry: at the window's load and after the playlist is refilled.
inline void restart(int32_t& slideIndex) {
    slideIndex = 0;
}

// The tick refills the playlist once the position has run past its end.
inline bool pastEnd(int32_t slideIndex, int32_t count) {
    return slideIndex >= count;
}

// After a picture that could not be fitted: exactly at the end starts over.
inline void wrapAtEnd(int32_t& slideIndex, int32_t count) {
    if (slideIndex == count) {
        slideIndex = 0;
    }
}

// The entry the next tick shows: the position, or the first entry once past the end.
inline int32_t nextToShow(int32_t slideIndex, int32_t count) {
    return pastEnd(slideIndex, count) ? 0 : slideIndex;
}

}  // namespace position

// Every pass at the end of the playlist appends the tree again; a show that runs for months keeps
// its memory within this many entries.
constexpr int32_t kPlaylistBound = 1'000'000;

namespace refill {

// Whether appending a pass of `added` entries to a playlist of `count` would take it past
// `bound`: then the playlist starts afresh with that pass, so new pictures keep coming.
inline bool startsAfresh(int32_t count, int32_t added, int32_t bound) {
    return int64_t{count} + added > bound;
}

}  // namespace refill

}  // namespace lumora::slideshow
