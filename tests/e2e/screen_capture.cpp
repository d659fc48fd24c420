/*
 * Turns the X screen into QImages in three ways: running xwd and decoding its dump, running
 * ImageMagick's import and parsing its PPM output, or reading a region with one GetImage request.
 * Each returns a null image on any failure and does not say why. Every result is Format_RGB32 and
 * the xwd and region paths force alpha to 0xff, so pixels from them compare alike. The xwd decoder
 * checks the header against the one pixel layout it handles before it reads any pixel.
 */
#include "screen_capture.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "child_process.h"

namespace e2e {
namespace {

// The dump's header: big-endian 32-bit fields in this order, then the window name, the colour
// map (12 bytes a colour) and the pixels.
enum Field {
    // Each enumerator is the index of a 32-bit header word; kFieldCount counts every word of the
    // header, including ones after kColourCount that are not read by name.
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColourCount,
    kFieldCount = 25
};

constexpr quint32 kZPixmap = 2;
constexpr quint32 kTrueColor = 4;
constexpr quint32 kDirectColor = 5;
constexpr quint32 kLsbFirst = 0;
constexpr int kColourEntrySize = 12;

quint32 bigEndian(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

}  // namespace

QImage decodeXwd(const QByteArray& dump) {
    // 25 words of 4 bytes, 100 bytes, must be present before any header word is read.
    if (dump.size() < kFieldCount * 4) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const uchar*>(dump.constData());
    std::array<quint32, kFieldCount> h{};
    for (int i = 0; i < kFieldCount; ++i) {
        h[i] = bigEndian(bytes + 4 * i);
    }
    // Only masks 0xff0000, 0xff00 and 0xff are accepted, so each channel is one whole byte and no
    // colour map lookup is needed.
    const bool directColour = h[kVisualClass] == kTrueColor || h[kVisualClass] == kDirectColor;
    if (h[kPixmapFormat] != kZPixmap || !directColour ||
        (h[kBitsPerPixel] != 24 && h[kBitsPerPixel] != 32) || h[kRedMask] != 0xff0000 ||
        h[kGreenMask] != 0xff00 || h[kBlueMask] != 0xff) {
        return {};
    }
    const qint64 width = h[kPixmapWidth];
    const qint64 height = h[kPixmapHeight];
    const qint64 stride = h[kBytesPerLine];
    // The header size includes the window name; the colour map follows it. With a 108-byte header
    // and 256 colours, pixels start at 108 + 256 * 12 = 3180.
    const qint64 pixelsAt = qint64(h[kHeaderSize]) + qint64(h[kColourCount]) * kColourEntrySize;
    // qint64 keeps stride * height from overflowing when the header holds large 32-bit values.
    if (width <= 0 || height <= 0 || pixelsAt + stride * height > dump.size()) {
        return {};
    }
    // Depending on the visual xwd picks, pixels come packed in three bytes or padded to four.
    const qint64 pixelBytes = h[kBitsPerPixel] / 8;
    // Each row must hold its pixels: 1280 pixels at 4 bytes need a stride of at least 5120.
    if (stride < width * pixelBytes) {
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uchar* row = bytes + pixelsAt + stride * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* p = row + pixelBytes * x;
            // LSB-first puts the colour in the first three bytes. MSB-first puts it in the last
            // three, so a 4-byte pixel skips its leading pad byte and a 3-byte pixel reads all
            // three.
            const bool lsbFirst = h[kByteOrder] == kLsbFirst;
            const quint32 pixel =
                lsbFirst ? quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16)
                         : (quint32(p[pixelBytes - 3]) << 16) | (quint32(p[pixelBytes - 2]) << 8) |
                               quint32(p[pixelBytes - 1]);
            out[x] = 0xff000000u | (pixel & 0xffffffu);
        }
    }
    return image;
}

QImage captureScreen(const QProcessEnvironment& display) {
    // The dump arrives on standard output; a run that does not exit within 10 s or exits non-zero
    // gives a null image.
    ChildProcess xwd("xwd", {"-root", "-silent"}, display);
    if (!xwd.started() || !xwd.waitForExit(std::chrono::seconds(10)) ||
        xwd.process().exitCode() != 0) {
        return {};
    }
    return decodeXwd(xwd.process().readAllStandardOutput());
}

QImage captureComposedScreen(const QProcessEnvironment& display) {
    // "ppm:-" makes import write PPM to standard output; if parsing fails, the null QImage stays
    // null after conversion.
    ChildProcess import("import", {"-silent", "-window", "root", "ppm:-"}, display);
    if (!import.started() || !import.waitForExit(std::chrono::seconds(10)) ||
        import.process().exitCode() != 0) {
        return {};
    }
    return QImage::fromData(import.process().readAllStandardOutput(), "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

QImage captureRegion(const QString& display, const QRect& region) {
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    // An empty region returns null before any request is sent.
    if (xcb_connection_has_error(connection.get()) || region.isEmpty()) {
        return {};
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(
            connection.get(),
            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                          static_cast<int16_t>(region.x()), static_cast<int16_t>(region.y()),
                          static_cast<uint16_t>(region.width()),
                          static_cast<uint16_t>(region.height()), ~0u),
            nullptr),
        &std::free);
    // Xvfb at depth 24 pads each pixel to 32 bits, in the machine's byte order.
    const qsizetype rowBytes = qsizetype(region.width()) * 4;
    // The length check covers every read of the loop below, width * 4 bytes for each row; another
    // depth would have another layout.
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) < rowBytes * region.height()) {
        return {};
    }
    const uint8_t* data = xcb_get_image_data(reply.get());
    QImage image(region.size(), QImage::Format_RGB32);
    for (int y = 0; y < region.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(data + rowBytes * y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < region.width(); ++x) {
            // Reading each pixel as a quint32 takes the server's byte order to be the machine's;
            // the top byte is padding and becomes opaque alpha.
            out[x] = 0xff000000u | (in[x] & 0xffffffu);
        }
    }
    return image;
}

}  // namespace e2e
