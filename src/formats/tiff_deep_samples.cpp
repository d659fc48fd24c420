/*
 * Reads the untiled TIFF pages routed here into an 8 or 16-bit RGBX image, scanline by scanline.
 * tiffDeepLayout accepts only grey, RGB or CMYK pages of 1 to 32-bit integers or 32-bit floats
 * whose codec is configured. readLevels extracts each raw sample, maps it to a level from 0 to 1
 * and scales it to the channel's top value. Once every plane is in, it spreads grey over three
 * channels, turns CMYK into RGB and makes every pixel opaque.
 */
#include "formats/tiff_deep_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace lumora::formats {
namespace {

// Falls back to `otherwise` when the tag is absent and has no default.
uint16_t field16(TIFF* tiff, ttag_t tag, uint16_t otherwise) {
    uint16_t value = otherwise;
    return TIFFGetFieldDefaulted(tiff, tag, &value) ? value : otherwise;
}

// Sample `index` of a decoded row, as libtiff hands it over: whole bytes in the machine's order,
// other widths packed from the top bit down.
uint64_t rawSample(const std::vector<unsigned char>& row, std::size_t index, int bits) {
    if (bits % 8 == 0) {
        const std::size_t bytes = static_cast<std::size_t>(bits / 8);
        uint64_t value = 0;
        for (std::size_t k = 0; k < bytes; ++k) {
            // For example, 16 bits on a little-endian machine at index 3 takes bytes 6 and 7, with
            // byte 7 shifted up by 8.
            const std::size_t at = std::endian::native == std::endian::little ? k : bytes - 1 - k;
            value |= uint64_t{row[index * bytes + at]} << (8 * k);
        }
        return value;
    }
    // Other widths are read bit by bit, top bit first: 12 bits at index 1 start at bit 12, so it
    // takes the low four bits of byte 1, then all of byte 2.
    uint64_t value = 0;
    const std::size_t first = index * static_cast<std::size_t>(bits);
    for (std::size_t bit = first; bit < first + static_cast<std::size_t>(bits); ++bit) {
        value = (value << 1) | ((static_cast<unsigned>(row[bit / 8]) >> (7 - bit % 8)) & 1u);
    }
    return value;
}

// A sample as a level from 0 to 1: integers over their whole range, floating point as it is.
double levelOf(uint64_t raw, const TiffDeepLayout& layout) {
    double level = 0;
    if (layout.format == SAMPLEFORMAT_IEEEFP) {
        float f = 0;
        // Only 32-bit floats pass tiffDeepLayout, so the low 32 bits are the float's bit pattern;
        // NaN and infinities become 0.
        const auto word = static_cast<uint32_t>(raw);
        std::memcpy(&f, &word, sizeof(f));
        level = std::isfinite(f) ? static_cast<double>(f) : 0.0;
    } else if (layout.format == SAMPLEFORMAT_INT) {
        // The lowest value black, 0 mid-grey, the highest white: the sign bit flipped makes it
        // an unsigned sample.
        const uint64_t sign = uint64_t{1} << (layout.bits - 1);
        // For 16-bit signed samples, -32768 (raw 0x8000) flips to 0 and becomes 0.0, while 0 flips
        // to 0x8000 and gives about 0.5; at 32 bits the shift still fits in 64 bits.
        level =
            static_cast<double>(raw ^ sign) / static_cast<double>((uint64_t{1} << layout.bits) - 1);
    } else {
        level = static_cast<double>(raw) / static_cast<double>((uint64_t{1} << layout.bits) - 1);
    }
    // Floats outside 0 to 1 are clamped, so lround(level * top) stays within Level.
    return std::clamp(level, 0.0, 1.0);
}

// Each pixel's four channels (R, G, B, X in memory, `Level` wide) first hold its samples' levels,
// gathered plane by plane (libtiff reads a separate plane's rows in order), then its colour.
template <typename Level>
base::Result<QImage> readLevels(TIFF* tiff, const TiffDeepLayout& layout, QImage::Format format) {
    // 255 for 8-bit channels, 65535 for 16-bit ones.
    constexpr auto top = std::numeric_limits<Level>::max();
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    QImage image(width, height, format);
    if (image.isNull()) {
        return base::Failure{"out of memory"};
    }
    // Only the colour samples are read; any further samples per pixel, such as alpha, are skipped,
    // and grey reads one whatever the sample count.
    const uint16_t colours = layout.photometric == PHOTOMETRIC_RGB         ? 3
                             : layout.photometric == PHOTOMETRIC_SEPARATED ? 4
                                                                           : 1;
    std::vector<unsigned char> row(static_cast<std::size_t>(TIFFScanlineSize64(tiff)));
    // A chunky row holds every sample of a pixel, a planar row one sample each: width 3, 3
    // samples, 12 bits needs (108 + 7) / 8 = 14 bytes. The check keeps rawSample inside the row.
    const uint64_t needed =
        (uint64_t{layout.width} * (layout.planar ? 1 : layout.samples) * layout.bits + 7) / 8;
    if (row.size() < needed) {
        return base::Failure{"a TIFF whose rows are shorter than its samples"};
    }
    // Planar pages take one pass per colour plane, each filling its own channel; chunky pages take
    // one pass that fills every colour of a pixel.
    for (uint16_t plane = 0; plane < (layout.planar ? colours : 1); ++plane) {
        for (int y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), static_cast<uint32_t>(y), plane) < 0) {
                return base::Failure{"broken picture data"};
            }
            // With four colours, the black level sits in the fourth channel until the pass below
            // replaces it.
            auto* line = reinterpret_cast<Level*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                for (uint16_t c = 0; c < (layout.planar ? 1 : colours); ++c) {
                    const std::size_t index =
                        layout.planar ? static_cast<std::size_t>(x)
                                      : static_cast<std::size_t>(x) * layout.samples + c;
                    const std::size_t channel = layout.planar ? plane : c;
                    line[static_cast<std::size_t>(x) * 4 + channel] = static_cast<Level>(
                        std::lround(levelOf(rawSample(row, index, layout.bits), layout) * top));
                }
            }
        }
    }
    // A second pass, because a pixel's colour needs every plane to be read first.
    for (int y = 0; y < height; ++y) {
        auto* l = reinterpret_cast<Level*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, l += 4) {
            if (colours == 1) {
                // Min-is-white stores white as 0, so the level is inverted.
                const Level g = layout.photometric == PHOTOMETRIC_MINISWHITE ? top - l[0] : l[0];
                l[0] = l[1] = l[2] = g;
            } else if (colours == 4) {  // ink: each of cyan, magenta and yellow dims its colour,
                // At 8 bits, K = 0 gives k = 1 and C = 0 gives R = 255; K = 128 gives k of about
                // 0.498, so R is 127.
                const double k = (top - l[3]) / double{top};  // black dims all
                for (int c = 0; c < 3; ++c) {
                    l[c] = static_cast<Level>(std::lround((top - l[c]) * k));
                }
            }
            // The fourth channel ends opaque, whatever it held.
            l[3] = top;
        }
    }
    return image;
}

}  // namespace

std::optional<TiffDeepLayout> tiffDeepLayout(TIFF* tiff) {
    TiffDeepLayout layout;
    // Tiled pages are refused because readLevels reads scanlines only.
    if (TIFFIsTiled(tiff) || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height)) {
        return std::nullopt;
    }
    layout.bits = field16(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    layout.samples = field16(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    layout.format = field16(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    layout.photometric = field16(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    layout.planar =
        field16(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == PLANARCONFIG_SEPARATE;
    const uint16_t compression = field16(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    const bool integer =
        (layout.format == SAMPLEFORMAT_UINT || layout.format == SAMPLEFORMAT_INT) &&
        layout.bits >= 1 && layout.bits <= 32;
    const bool floating = layout.format == SAMPLEFORMAT_IEEEFP && layout.bits == 32;
    const bool grey = (layout.photometric == PHOTOMETRIC_MINISBLACK ||
                       layout.photometric == PHOTOMETRIC_MINISWHITE) &&
                      layout.samples >= 1;
    const bool rgb = layout.photometric == PHOTOMETRIC_RGB && layout.samples >= 3;
    const bool cmyk = layout.photometric == PHOTOMETRIC_SEPARATED && layout.samples >= 4 &&
                      field16(tiff, TIFFTAG_INKSET, INKSET_CMYK) == INKSET_CMYK;
    // The size bounds let width and height fit the int casts in readLevels, and an unconfigured
    // codec could not decode the strips.
    if (!(integer || floating) || !(grey || rgb || cmyk) || layout.width == 0 ||
        layout.height == 0 || layout.width > INT32_MAX || layout.height > INT32_MAX ||
        !TIFFIsCODECConfigured(compression)) {
        return std::nullopt;
    }
    return layout;
}

base::Result<QImage> readTiffDeepSamples(TIFF* tiff, const TiffDeepLayout& layout) {
    // sixteenBits is set by TiffFile::open for 16-bit pages; every other depth is reduced to 8-bit
    // channels.
    return layout.sixteenBits ? readLevels<uint16_t>(tiff, layout, QImage::Format_RGBX64)
                              : readLevels<unsigned char>(tiff, layout, QImage::Format_RGBX8888);
}

}  // namespace lumora::formats
