#pragma once
// Colour-managed pictures: pure sRGB patches stored in another profile's colours with that
// profile embedded, the profiles of Debian's colord-data package, and a profile made here that
// swaps red and green.

#include <QBuffer>
#include <QColor>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace colour_fixtures {

struct Patch {
    const char* name;
    QColor srgb;
};
inline const std::array<Patch, 5> kPatches = {{{"red", QColor(255, 0, 0)},
                                               {"green", QColor(0, 255, 0)},
                                               {"blue", QColor(0, 0, 255)},
                                               {"white", QColor(255, 255, 255)},
                                               {"grey", QColor(128, 128, 128)}}};
constexpr int kGreen = 1;
// Whole JPEG blocks of one colour, chroma subsampling included, so that a patch's middle keeps
// its colour exactly.
constexpr int kPatchSide = 64;

inline QByteArray colordProfile(const char* name) {
    QFile file(QString("/usr/share/color/icc/colord/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// sRGB with the red and green primaries traded: what it stores as red is sRGB green.
inline QColorSpace swappedRedGreen() {
    return QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33),
                       QPointF(0.15, 0.06), QColorSpace::TransferFunction::SRgb);
}

// The patches side by side in `format`, converted from sRGB into `space` and tagged with it.
inline QImage patchesIn(const QColorSpace& space, QImage::Format format = QImage::Format_RGB32) {
    QImage image(kPatchSide * int(kPatches.size()), kPatchSide, format);
    for (int i = 0; i < int(kPatches.size()); ++i) {
        for (int y = 0; y < kPatchSide; ++y) {
            for (int x = 0; x < kPatchSide; ++x) {
                image.setPixelColor(i * kPatchSide + x, y, kPatches[size_t(i)].srgb);
            }
        }
    }
    image.setColorSpace(QColorSpace::SRgb);
    image.convertToColorSpace(space);
    return image;
}

// The middle of patch `index`, at whatever size the picture was decoded.
inline QColor patchColour(const QImage& image, int index) {
    const int n = int(kPatches.size());
    return image.pixelColor((2 * index + 1) * image.width() / (2 * n), image.height() / 2);
}

inline int colourDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

inline std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    writer.write(image);
    return bytes.toStdString();
}

// `jpeg` with an APP2 ICC_PROFILE marker holding `icc` (one chunk) right after its SOI.
inline std::string withIccMarker(const std::string& jpeg, const QByteArray& icc) {
    std::string marker("\xFF\xE2", 2);
    const int length = 2 + 12 + 2 + int(icc.size());
    marker += static_cast<char>(length >> 8);
    marker += static_cast<char>(length & 0xFF);
    marker += std::string("ICC_PROFILE\0", 12);
    marker += "\x01\x01";
    marker += icc.toStdString();
    return jpeg.substr(0, 2) + marker + jpeg.substr(2);
}

}  // namespace colour_fixtures
