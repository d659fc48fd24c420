#include "formats/claimed_size.h"

#include <algorithm>
#include <array>
#include <optional>

#include "formats/picture_format.h"

namespace lumora::formats {
namespace {

int little16(std::span<const unsigned char> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
int big16(std::span<const unsigned char> b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}
int64_t little32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (uint32_t{b[at + 1]} << 8) |
                                (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24));
}

// Targa: after the header, the id and the colour map, every pixel takes its bytes when stored
// plainly; a run-length packet codes at most 128 pixels in one count byte and one pixel.
int64_t minimumTga(std::span<const unsigned char> h) {
    constexpr std::size_t kHeader = 18;
    if (h.size() < kHeader) {
        return kHeader;  // stb reads a cut header as zeros and would believe the rest
    }
    const int type = h[2];
    const bool runLength = type == 9 || type == 10 || type == 11;
    if (!runLength && type != 1 && type != 2 && type != 3) {
        return 0;
    }
    const int64_t mapBytes = h[1] == 1 ? int64_t{little16(h, 5)} * ((h[7] + 7) / 8) : 0;
    const int64_t pixelBytes = (h[16] + 7) / 8;
    const int64_t pixels = int64_t{little16(h, 12)} * little16(h, 14);
    const int64_t data = runLength ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
    return static_cast<int64_t>(kHeader) + h[0] + mapBytes + data;
}

// Softimage PIC: a 104-byte header, channel packets of 4 bytes each, then every row codes every
// packet: stored plainly, each pixel's channels; run-length coded, at least one count byte and
// one value of each channel per run of at most 255 (pure) or 65535 (mixed) pixels.
int64_t minimumPic(std::span<const unsigned char> h) {
    constexpr std::size_t kHeader = 104;
    if (h.size() < 4 || h[0] != 0x53 || h[1] != 0x80 || h[2] != 0xF6 || h[3] != 0x34) {
        return 0;
    }
    if (h.size() < kHeader + 4) {
        return kHeader + 4;  // a cut header: not a whole file
    }
    const int64_t width = big16(h, 92);
    const int64_t height = big16(h, 94);
    int64_t perRow = 0;
    std::size_t at = kHeader;
    for (;;) {
        if (at + 4 > h.size()) {
            return 0;  // more packets than the head holds: no claim checked
        }
        const unsigned mask = h[at + 3];
        const int64_t channels =
            ((mask >> 7) & 1) + ((mask >> 6) & 1) + ((mask >> 5) & 1) + ((mask >> 4) & 1);
        switch (h[at + 2]) {
            case 0:
                perRow += width * channels;
                break;
            case 1:
                perRow += (width + 254) / 255 * (1 + channels);
                break;
            default:
                perRow += (width + 65534) / 65535 * (1 + channels);
                break;
        }
        const bool chained = h[at] != 0;
        at += 4;
        if (!chained) {
            break;
        }
    }
    return static_cast<int64_t>(at) + height * perRow;
}

}  // namespace

int64_t minimumEncodedBytes(std::span<const unsigned char> head) {
    if (const int64_t pic = minimumPic(head); pic > 0) {
        return pic;
    }
    return minimumTga(head);
}

// BMP stored plainly (no compression, or bit fields with or without alpha): the pixel data's
// offset, then every row padded to four bytes, the last one allowed without its padding. Run-length
// and embedded JPEG or PNG data make no claim here.
int64_t minimumBmpBytes(std::span<const unsigned char> h) {
    constexpr std::size_t kCoreEnd = 26;  // file header and the smallest (OS/2) info header
    if (h.size() < kCoreEnd || h[0] != 'B' || h[1] != 'M') {
        return 0;
    }
    const int64_t offset = little32(h, 10);
    const int64_t infoSize = little32(h, 14);
    int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = little16(h, 18);
        height = little16(h, 20);
        bits = little16(h, 24);
    } else if (infoSize >= 40 && h.size() >= 34) {
        width = little32(h, 18);
        height = little32(h, 22);
        bits = little16(h, 28);
        compression = little32(h, 30);
    } else {
        return 0;
    }
    if ((compression != 0 && compression != 3 && compression != 6) || offset < 0 || width == 0 ||
        height == 0) {
        return 0;
    }
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    const int64_t rowBits = width * bits;  // at most 2^31 * 2^16
    const int64_t stride = (rowBits + 31) / 32 * 4;
    const int64_t lastRow = (rowBits + 7) / 8;
    if (stride > 0 && height - 1 > (INT64_MAX - offset - lastRow) / stride) {
        return INT64_MAX;  // more than any file can hold
    }
    return offset + stride * (height - 1) + lastRow;
}

// Progressive JPEG with Huffman coding (SOF2): the decoder keeps every coefficient of the whole
// frame however small the output, and every block's DC coefficient takes at least one bit of
// the first scan. Other frame types make no claim here (arithmetic coding can code a block in
// less than a bit; baseline frames are decoded reduced without whole-frame buffers).
int64_t minimumJpegBytes(std::span<const unsigned char> h) {
    if (h.size() < 4 || !hasJpegMagic(h)) {
        return 0;
    }
    std::size_t at = 2;
    while (at + 4 <= h.size()) {
        if (h[at] != 0xFF) {
            ++at;  // libjpeg passes over stray bytes between segments, looking for the next marker
            continue;
        }
        const unsigned marker = h[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(big16(h, at + 2));
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            if (marker == 0xDA || marker == 0xD9 || length < 2) {
                return 0;  // a scan or the end before any frame header
            }
            at += 2 + length;
            continue;
        }
        if (marker != 0xC2 || at + 10 > h.size()) {
            return 0;
        }
        const int64_t height = big16(h, at + 5);
        const int64_t width = big16(h, at + 7);
        const std::size_t components = h[at + 9];
        if (at + 10 + 3 * components > h.size() || components == 0) {
            return 0;
        }
        int64_t hMax = 1, vMax = 1;
        for (std::size_t c = 0; c < components; ++c) {
            const unsigned sampling = h[at + 10 + 3 * c + 1];
            hMax = std::max<int64_t>(hMax, sampling >> 4);
            vMax = std::max<int64_t>(vMax, sampling & 0x0F);
        }
        int64_t blocks = 0;
        for (std::size_t c = 0; c < components; ++c) {
            const unsigned sampling = h[at + 10 + 3 * c + 1];
            const int64_t across = (width * (sampling >> 4) + hMax - 1) / hMax;
            const int64_t down = (height * (sampling & 0x0F) + vMax - 1) / vMax;
            blocks += (across + 7) / 8 * ((down + 7) / 8);
        }
        return static_cast<int64_t>(at) + (blocks + 7) / 8;
    }
    return 0;
}

namespace {

// The first image descriptor's left, top, width and height: after the header, the global colour
// table and any extension blocks. Nothing when `head` ends before it.
std::optional<std::array<int, 4>> firstGifFrame(std::span<const unsigned char> head) {
    std::size_t at = 13;
    if ((head[10] & 0x80) != 0) {
        at += std::size_t{3} << ((head[10] & 7) + 1);
    }
    while (at < head.size()) {
        if (head[at] == 0x2c) {
            if (at + 9 > head.size()) {
                return std::nullopt;
            }
            return std::array<int, 4>{little16(head, at + 1), little16(head, at + 3),
                                      little16(head, at + 5), little16(head, at + 7)};
        }
        if (head[at] != 0x21 || at + 2 >= head.size()) {
            return std::nullopt;
        }
        at += 2;  // the introducer and the label, then sub-blocks up to an empty one
        while (at < head.size() && head[at] != 0) {
            at += std::size_t{head[at]} + 1;
        }
        ++at;
    }
    return std::nullopt;
}

// One side of the canvas, as the reader settles it from the screen and the first frame. The
// reader also drops a side over ten times the frame's and over 163840, which a 16-bit side
// never is.
int64_t canvasSide(int screen, int frameStart, int frameLength) {
    return screen <= 0 ? int64_t{frameStart} + frameLength : screen;
}

}  // namespace

bool isGif(std::span<const unsigned char> head) {
    return head.size() >= 3 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
}

int64_t gifCanvasPixels(std::span<const unsigned char> head) {
    if (head.size() < 13 || !isGif(head)) {
        return 0;
    }
    const int width = little16(head, 6);
    const int height = little16(head, 8);
    const auto frame = firstGifFrame(head);
    if (!frame) {
        return int64_t{width} * height;
    }
    const auto [left, top, frameWidth, frameHeight] = *frame;
    return canvasSide(width, left, frameWidth) * canvasSide(height, top, frameHeight);
}

}  // namespace lumora::formats
