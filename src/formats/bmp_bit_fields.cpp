/*
 * Decodes BMPs whose pixels are bit fields without Qt: readBmpBitFields checks the header held in
 * the file's first bytes and builds a layout, and decodeBmpBitFields then reads each row straight
 * from the file at its offset. Each pixel's channels go through a shift and a rounded scale to
 * eight bits. The decoder trusts the layout's size, offset and masks, so it needs one that
 * readBmpBitFields returned.
 */
#include "formats/bmp_bit_fields.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <vector>

namespace lumora::formats {
namespace {

// The masks start at 54, after the 14-byte file header and 40 bytes of info header; four 4-byte
// masks end at 70.
constexpr std::size_t kMasksEnd = 70;  // file header, info header start and four masks

uint32_t little32(std::span<const unsigned char> b, std::size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

// One channel's mask turned into a shift and a scale to eight bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t top = 0;  // the largest value the field holds

    explicit Channel(uint32_t m) : mask(m) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            // For 0x7C00 the shift is 10 and the top 31; for a 10-bit mask the top is 1023.
            top = (uint64_t{mask} >> shift);
        }
    }
    int eightBits(uint32_t pixel) const {
        // A zero mask reads as 0 in every pixel.
        if (top == 0) {
            return 0;
        }
        const uint64_t value = (uint64_t{pixel & mask} >> shift);
        // Scales with rounding to nearest: with top 31, value 31 gives 255 and 16 gives (4080 +
        // 15) / 31 = 132.
        return static_cast<int>((value * 255 + top / 2) / top);
    }
};

// Reads exactly `size` bytes from offset `at`, going on after short reads and EINTR; end of file
// or any other error fails.
bool readWhole(int fd, unsigned char* data, std::size_t size, int64_t at) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done,
                                  static_cast<off_t>(at + static_cast<int64_t>(done)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<BmpBitFields> readBmpBitFields(std::span<const unsigned char> h) {
    if (h.size() < kMasksEnd || h[0] != 'B' || h[1] != 'M') {
        return std::nullopt;
    }
    const uint32_t infoSize = little32(h, 14);
    const uint32_t compression = little32(h, 30);
    const int bits = h[28] | (h[29] << 8);
    constexpr uint32_t kBitFields = 3;
    constexpr uint32_t kAlphaBitFields = 6;
    if ((infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
         infoSize != 124) ||
        (compression != kBitFields && compression != kAlphaBitFields) ||
        (bits != 16 && bits != 32)) {
        return std::nullopt;
    }
    const auto width = static_cast<int32_t>(little32(h, 18));
    const auto height = static_cast<int32_t>(little32(h, 22));
    // Negative heights mark top-down rows; widening first lets INT32_MIN negate to 2^31, which the
    // next check rejects.
    const int64_t rows = height < 0 ? -int64_t{height} : height;
    if (width <= 0 || rows == 0 || rows > INT32_MAX) {
        return std::nullopt;
    }
    BmpBitFields layout;
    layout.size = QSize(width, static_cast<int>(rows));
    layout.topDown = height < 0;
    layout.bitsPerPixel = bits;
    layout.pixelOffset = little32(h, 10);
    // An alpha mask follows the colour masks in info headers of 56 bytes or more, and whenever
    // compression is 6.
    const bool hasAlphaMask = infoSize >= 56 || compression == kAlphaBitFields;
    for (int i = 0; i < (hasAlphaMask ? 4 : 3); ++i) {
        layout.masks[i] = little32(h, 54 + 4 * static_cast<std::size_t>(i));
    }
    if (layout.masks[0] == 0 && layout.masks[1] == 0 && layout.masks[2] == 0) {
        // No colour masks at all: the usual layouts, 5-5-5 and 8-8-8.
        const bool wide = bits == 32;
        layout.masks[0] = wide ? 0xFF0000 : 0x7C00;
        layout.masks[1] = wide ? 0x00FF00 : 0x03E0;
        layout.masks[2] = wide ? 0x0000FF : 0x001F;
    }
    return layout;
}

base::Result<QImage> decodeBmpBitFields(int fd, const BmpBitFields& layout) {
    const Channel red(layout.masks[0]);
    const Channel green(layout.masks[1]);
    const Channel blue(layout.masks[2]);
    const Channel alpha(layout.masks[3]);
    const bool withAlpha = layout.masks[3] != 0;
    QImage image(layout.size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        return base::Failure{"out of memory"};
    }
    const int width = layout.size.width();
    const int height = layout.size.height();
    const auto bytesPerPixel = static_cast<std::size_t>(layout.bitsPerPixel / 8);
    const auto rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    // Rows pad to four bytes: 3 pixels at 16 bits take 6 bytes and a stride of 8; 32-bit rows
    // never pad.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    std::vector<unsigned char> row(stride);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const int64_t at = layout.pixelOffset + static_cast<int64_t>(stride) * y;
        // The last row may come without its padding.
        const std::size_t wanted = y + 1 == height ? rowBytes : stride;
        if (!readWhole(fd, row.data(), wanted, at)) {
            return base::Failure{"too short for the size its header claims"};
        }
        // Bottom-up files store the last row first, so file row 0 of a 10-row picture lands on
        // scanline 9.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(layout.topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row.data() + static_cast<std::size_t>(x) * bytesPerPixel;
            const uint32_t pixel =
                bytesPerPixel == 2 ? uint32_t{p[0]} | (uint32_t{p[1]} << 8) : little32({p, 4}, 0);
            const int a = withAlpha ? alpha.eightBits(pixel) : 255;
            anyAlpha = anyAlpha || a != 0;
            line[x] = qRgba(red.eightBits(pixel), green.eightBits(pixel), blue.eightBits(pixel), a);
        }
    }
    // An alpha mask whose every pixel is 0 is a writer that never filled it in: shown opaque.
    if (withAlpha && !anyAlpha) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

}  // namespace lumora::formats
