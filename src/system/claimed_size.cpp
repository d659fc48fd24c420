#include "system/claimed_size.h"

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

int64_t gifScreenPixels(std::span<const unsigned char> head) {
    if (head.size() < 10 || head[0] != 'G' || head[1] != 'I' || head[2] != 'F') {
        return 0;
    }
    return int64_t{little16(head, 6)} * little16(head, 8);
}

}  // namespace ui
