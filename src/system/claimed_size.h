#pragma once
// A header is only a claim: a file far too small to encode the pixels its header claims is
// refused before its decoder allocates them (an 82-byte Targa claiming 6146 x 6168 run-length
// pixels would otherwise cost 260 MB and half a second). Each rule is a lower bound that every
// well-formed file of that format meets, so no real picture is refused.

#include <cstdint>
#include <span>

namespace ui {

// The fewest bytes a Targa or Softimage PIC file with this start can have: its whole header when
// the start is shorter than that; 0 when the start is neither. `head` holds the file's first bytes,
// at least 160 of them when the file is that long.
constexpr std::size_t kClaimHeadBytes = 160;
int64_t minimumEncodedBytes(std::span<const unsigned char> head);

// A GIF's logical screen in pixels (0 when `head` is no GIF): its reader allocates the whole
// screen, whatever size its first frame reports.
int64_t gifScreenPixels(std::span<const unsigned char> head);

}  // namespace ui
