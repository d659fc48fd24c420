#pragma once
// A header is only a claim: a file far too small to encode the pixels its header claims is
// refused before its decoder allocates them (an 82-byte Targa claiming 6146 x 6168 run-length
// pixels would otherwise cost 260 MB and half a second). Each rule is a lower bound that every
// well-formed file of that format meets, so no real picture is refused.

#include <cstdint>
#include <span>

namespace lumora::formats {

// The fewest bytes a Targa or Softimage PIC file with this start can have: its whole header when
// the start is shorter than that; 0 when the start is neither. `head` holds the file's first bytes,
// at least 160 of them when the file is that long.
constexpr std::size_t kClaimHeadBytes = 160;
int64_t minimumEncodedBytes(std::span<const unsigned char> head);
// The same for a BMP stored plainly (no compression, or bit fields): its pixel data's offset and
// every row, padded to four bytes except the last. 0 when `head` is no such BMP.
int64_t minimumBmpBytes(std::span<const unsigned char> head);

// The same for a progressive JPEG (Huffman coded): one bit for every block of every component,
// since its decoder holds the whole frame's coefficients. 0 for any other JPEG, or when the frame
// header lies beyond `head` (up to kLongHeadBytes of the file's first bytes).
int64_t minimumJpegBytes(std::span<const unsigned char> head);

// The canvas a GIF's reader allocates, in pixels (0 when `head` is no GIF): the logical screen,
// except that a side given as 0 is taken from the first frame's far edge instead. Without the
// first frame in `head`, the logical screen alone. `head` holds the file's first bytes, up to
// kLongHeadBytes of them.
constexpr std::size_t kLongHeadBytes = 64 * 1024;
bool isGif(std::span<const unsigned char> head);
int64_t gifCanvasPixels(std::span<const unsigned char> head);

}  // namespace lumora::formats
