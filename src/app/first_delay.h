#pragma once
// The start screen's seconds box: a whole number of seconds sets the slideshow's first delay.

#include <string>

namespace lumora::app {

// Whole seconds (surrounding blanks allowed) give milliseconds clamped to 600..64900; empty
// text, "0" and anything but a whole number keep the standard 7000 ms.
int firstDelayFromSecondsBox(const std::string& text);

}  // namespace lumora::app
