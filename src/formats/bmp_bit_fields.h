#pragma once
// BMPs whose pixels are bit fields (16 or 32 bits a pixel, each channel a mask of its own), read
// here rather than by Qt: Qt's reader refuses the 52- and 56-byte info headers and shows masks
// wider than eight bits (10-bit channels) as black.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>
#include <span>

#include "base/result.h"

namespace lumora::formats {

struct BmpBitFields {
    QSize size;  // upright
    bool topDown = false;
    int bitsPerPixel = 0;
    int64_t pixelOffset = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha (0: none)
};

// The layout when `head` (the file's first bytes, at least 70 when the file is that long) starts
// a bit-field BMP; nothing for any other file.
std::optional<BmpBitFields> readBmpBitFields(std::span<const unsigned char> head);

// The whole picture, or a failure when its rows cannot be read.
base::Result<QImage> decodeBmpBitFields(int fd, const BmpBitFields& layout);

}  // namespace lumora::formats
