#pragma once
// Recognises a picture's format from its first bytes, never from its name: a PNG saved as .gif
// still shows. Targa has no magic number, so it is only considered when no other format claims
// the bytes.

#include <cstddef>
#include <span>

namespace lumora::formats {

constexpr std::size_t kSniffBytes = 16;

// `head` is the start of the file (fewer bytes when the file is shorter). Without either magic
// number the caller asks stb whether the bytes are a Targa, and otherwise lets Qt try.
bool hasQtMagic(std::span<const unsigned char> head);
// The start of image marker and the next marker's first byte.
bool hasJpegMagic(std::span<const unsigned char> head);
bool hasSoftimageMagic(std::span<const unsigned char> head);
// A BMP whose pixels are run-length coded (4 or 8 bits a pixel); `head` holds at least 34 bytes.
bool isRunLengthBmp(std::span<const unsigned char> head);
// TIFF is read by libtiff, not by Qt.
bool hasTiffMagic(std::span<const unsigned char> head);

}  // namespace lumora::formats
