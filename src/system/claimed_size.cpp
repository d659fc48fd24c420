#include "system/claimed_size.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ui {
namespace {

int little16(std::span<const unsigned char> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
int big16(std::span<const unsigned char> b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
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

// One side of the canvas, as the reader settles it from the screen and the first frame.
int64_t canvasSide(int screen, int frameStart, int frameLength) {
    constexpr int kBelievable = 16384;
    const bool ridiculous = screen / 10 > std::max(frameLength, kBelievable);
    return screen <= 0 || ridiculous ? int64_t{frameStart} + frameLength : screen;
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

}  // namespace ui
