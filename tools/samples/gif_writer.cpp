/*
 * Writes an image as a single-frame GIF with a fixed 256-entry palette built from a colour cube,
 * so no per-image palette is searched for. Each pixel is ordered-dithered with the 8x8 Bayer
 * matrix to pick a cube level per channel, and rows go out one by one through giflib. The colour
 * map is freed by its unique_ptr, and once the file opens it is closed on every path.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace lumora::samples {

namespace {

// A colour cube of 6 reds, 7 greens and 6 blues: the eye tells greens apart best.
constexpr int kReds = 6;
// 6*7*6 = 252 colours fit in the 256 entries.
constexpr int kGreens = 7;
constexpr int kBlues = 6;

// 8×8 Bayer matrix: spreads each pixel's rounding error into a fine, regular pattern.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

int level(int value, int levels, double threshold) {
    // Scales 0..255 to 0..levels-1 and adds the threshold before truncating: 128 with 6 levels
    // gives 2.51, so level 2 below a threshold of about 0.49 and level 3 above it.
    const double scaled = value * (levels - 1) / 255.0 + threshold;
    return std::clamp(static_cast<int>(scaled), 0, levels - 1);
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

QString writeGif(const QImage& image, const QString& path) {
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, nullptr));
    if (!map) {
        return QStringLiteral("out of memory for the GIF palette");
    }
    for (int i = 0; i < 256; ++i) {
        // Index i unpacks as (r*7 + g)*6 + b, the packing the pixel loop uses; 100 gives r 2, g 2,
        // b 4.
        const int r = i / (kGreens * kBlues);
        const int g = i / kBlues % kGreens;
        const int b = i % kBlues;
        GifColorType& entry = map->Colors[i];
        // Entries past the cube repeat white; nothing refers to them.
        const bool inCube = i < kReds * kGreens * kBlues;
        // Levels spread evenly over 0..255 with integer division: green level 3 of 7 gives 3*255/6
        // = 127.
        entry.Red = static_cast<GifByteType>(inCube ? r * 255 / (kReds - 1) : 255);
        entry.Green = static_cast<GifByteType>(inCube ? g * 255 / (kGreens - 1) : 255);
        entry.Blue = static_cast<GifByteType>(inCube ? b * 255 / (kBlues - 1) : 255);
    }

    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) {
        return QStringLiteral("cannot create: %1").arg(GifErrorString(error));
    }
    const int width = image.width();
    const int height = image.height();
    // The one image fills the screen at 0,0, not interlaced, with no local map, so the global cube
    // applies.
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;

    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Thresholds run from 0.5/64 to 63.5/64 and never reach 1, so a value exactly on a
            // level is never pushed up a step.
            const double threshold = (kBayer[y & 7][x & 7] + 0.5) / 64.0;
            const int r = level(qRed(pixels[x]), kReds, threshold);
            const int g = level(qGreen(pixels[x]), kGreens, threshold);
            const int b = level(qBlue(pixels[x]), kBlues, threshold);
            line[static_cast<std::size_t>(x)] =
                static_cast<GifPixelType>((r * kGreens + g) * kBlues + b);
        }
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // Read before closing, since EGifCloseFile frees the GifFileType.
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        return QStringLiteral("cannot finish: %1").arg(GifErrorString(error));
    }
    // A close failure is reported first; otherwise a failed descriptor or line gives the error
    // saved before closing.
    return ok ? QString() : QStringLiteral("cannot write: %1").arg(GifErrorString(writeError));
}

}  // namespace lumora::samples
