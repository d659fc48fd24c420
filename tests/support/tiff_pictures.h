#pragma once
// TIFF layouts Qt cannot write, written with libtiff: planar tiles of 16 bits, and strips of 12-,
// 16- or 32-bit samples, floating point or CMYK among them.

#include <tiffio.h>

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace crafted {

// A 16-bit RGB TIFF written by libtiff: 16 x 16 tiles (the last ones partly outside the
// picture), each channel in a plane of its own, stored turned as `orientation` says (top-left,
// right-top, or left-top: rows and columns swapped).
inline void writeTiledPlanar16BitTiff(const std::string& path, const QImage& upright,
                                      uint16_t orientation) {
    const QImage stored =
        orientation == ORIENTATION_RIGHTTOP  ? upright.transformed(QTransform().rotate(270))
        : orientation == ORIENTATION_LEFTTOP ? upright.transformed(QTransform(0, 1, 1, 0, 0, 0))
                                             : upright;
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const auto width = static_cast<uint32_t>(stored.width());
    const auto height = static_cast<uint32_t>(stored.height());
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    std::vector<uint16_t> tile(16 * 16);
    for (uint16_t plane = 0; plane < 3; ++plane) {
        for (uint32_t ty = 0; ty < height; ty += 16) {
            for (uint32_t tx = 0; tx < width; tx += 16) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = ty; y < std::min(height, ty + 16); ++y) {
                    for (uint32_t x = tx; x < std::min(width, tx + 16); ++x) {
                        const QRgb p = stored.pixel(static_cast<int>(x), static_cast<int>(y));
                        const int v = plane == 0 ? qRed(p) : plane == 1 ? qGreen(p) : qBlue(p);
                        tile[(y - ty) * 16 + (x - tx)] = static_cast<uint16_t>(v * 257);
                    }
                }
                TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, tx, ty, 0, plane), tile.data(),
                                     static_cast<tmsize_t>(tile.size() * sizeof(uint16_t)));
            }
        }
    }
    TIFFClose(tiff);
}

// A TIFF in strips whose samples are `bits` wide: whole bytes in the machine's order, other
// widths packed from the top bit; floating point from 0 to 1; signed integers with 0 at
// mid-grey; CMYK as ink over white; grey as the picture's qGray, min-is-white inverted.
inline void writeStripTiff(const std::string& path, const QImage& image, uint16_t bits,
                           uint16_t format, uint16_t photometric, bool planar) {
    const bool grey =
        photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const uint16_t samples = photometric == PHOTOMETRIC_SEPARATED ? 4 : grey ? 1 : 3;
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 7);
    auto level = [&](QRgb p, int channel) {
        if (grey) {
            return photometric == PHOTOMETRIC_MINISWHITE ? 255 - qGray(p) : qGray(p);
        }
        const int rgb = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
        return photometric != PHOTOMETRIC_SEPARATED ? rgb : channel == 3 ? 0 : 255 - rgb;
    };
    for (int plane = 0; plane < (planar ? samples : 1); ++plane) {
        for (int y = 0; y < image.height(); ++y) {
            std::vector<unsigned char> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
            std::size_t bit = 0;
            for (int x = 0; x < image.width(); ++x) {
                for (int c = planar ? plane : 0; c < (planar ? plane + 1 : samples); ++c) {
                    const int v = level(image.pixel(x, y), c);
                    uint32_t word = static_cast<uint32_t>(
                        (static_cast<uint64_t>(v) * ((uint64_t{1} << bits) - 1) + 127) / 255);
                    if (format == SAMPLEFORMAT_INT) {
                        word ^= uint32_t{1} << (bits - 1);  // two's complement, 0 at mid-grey
                    }
                    if (format == SAMPLEFORMAT_IEEEFP) {
                        const float f = static_cast<float>(v) / 255.0f;
                        std::memcpy(&word, &f, sizeof(word));
                    }
                    if (bits % 8 == 0) {
                        std::memcpy(row.data() + bit / 8, &word, bits / 8);  // little-endian host
                    } else {
                        for (int b = bits - 1; b >= 0; --b, ++bit) {
                            row[bit / 8] |=
                                static_cast<unsigned char>(((word >> b) & 1u) << (7 - bit % 8));
                        }
                        continue;
                    }
                    bit += bits;
                }
            }
            TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y),
                              static_cast<uint16_t>(plane));
        }
    }
    TIFFClose(tiff);
}

}  // namespace crafted
