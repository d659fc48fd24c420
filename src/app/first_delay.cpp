/*
 * Trims blanks from the seconds box and reads the rest as whole seconds, giving a clamped
 * millisecond delay. Blank text, zero and any non-digit fall back to the standard delay.
 */
#include "app/first_delay.h"

#include <algorithm>
#include <cctype>

#include "slideshow/show_rules.h"

namespace lumora::app {

int firstDelayFromSecondsBox(const std::string& text) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto end = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // Text that is all blanks leaves begin at or past end.
    if (begin >= end) {
        return slideshow::delay::kDefaultMs;
    }
    long long seconds = 0;
    for (auto it = begin; it != end; ++it) {
        if (!std::isdigit(static_cast<unsigned char>(*it))) {
            return slideshow::delay::kDefaultMs;
        }
        // Capping at a million seconds stops long digit strings from overflowing, and a million
        // times 1000 still fits in long long. For example, " 12 " gives 12, then 12000 ms before
        // the clamp.
        seconds = std::min<long long>(seconds * 10 + (*it - '0'), 1000000);
    }
    if (seconds == 0) {
        return slideshow::delay::kDefaultMs;
    }
    return static_cast<int>(std::clamp<long long>(seconds * 1000, slideshow::delay::kShortestMs,
                                                  slideshow::delay::kLongestMs));
}

}  // namespace lumora::app
