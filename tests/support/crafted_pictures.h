#pragma once
// Picture files made byte by byte: Targa, Softimage PIC and GIF, which Qt cannot write; real
// pictures encoded in memory, to be cut or written under any name; and headers that claim sizes
// the file does not hold.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace crafted {

namespace detail {

inline void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xff);
    }
}

inline void putLittle(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

}  // namespace detail

// Encodes a small gradient picture; `format` is a Qt writer name ("JPG", "PNG", "BMP").
inline std::string encodedPicture(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The same gradient as a progressive JPEG.
inline std::string progressiveJpeg(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(true);
    writer.write(QImage::fromData(QByteArray::fromStdString(encodedPicture(width, height, "PNG"))));
    return bytes.toStdString();
}

// Top half `top`, bottom half `bottom`: shows a picture drawn upside down.
inline QImage twoTone(int w, int h, QColor top = Qt::red, QColor bottom = Qt::blue) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(bottom);
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixelColor(x, y, top);
        }
    }
    return image;
}

inline std::string encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes.toStdString();
}

inline void putLe16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void putBe16(std::string& out, int v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// A two-colour GIF (palette: `top` then `bottom` of twoTone) whose LZW stream starts over every
// two pixels, so every code stays 3 bits wide: simple to write, valid to read.
inline std::string gif(const QImage& image) {
    std::string out = "GIF89a";
    putLe16(out, image.width());
    putLe16(out, image.height());
    out += static_cast<char>(0x80);  // global colour table of two entries
    out += std::string(2, '\0');
    const QRgb first = image.pixel(0, 0);
    QRgb second = first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            second = image.pixel(x, y) != first ? image.pixel(x, y) : second;
        }
    }
    for (QRgb c : {first, second}) {
        out +=
            {static_cast<char>(qRed(c)), static_cast<char>(qGreen(c)), static_cast<char>(qBlue(c))};
    }
    out += ',';
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, image.width());
    putLe16(out, image.height());
    out += '\0';
    out += static_cast<char>(2);  // LZW minimum code size: clear is 4, end is 5
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    auto putCode = [&](int code) {
        bits |= static_cast<uint32_t>(code) << count;
        count += 3;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (n++ % 2 == 0) {
                putCode(4);
            }
            putCode(image.pixel(x, y) == first ? 0 : 1);
        }
    }
    putCode(5);
    if (count > 0) {
        data += static_cast<char>(bits & 0xFF);
    }
    for (size_t i = 0; i < data.size(); i += 255) {
        const std::string block = data.substr(i, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

// 24-bit true-colour Targa, rows bottom-up as most writers store them. Run-length files code
// each row as runs of equal pixels.
inline std::string targa(const QImage& image, bool runLength, bool footer) {
    std::string out;
    out += '\0';  // no image id
    out += '\0';  // no colour map
    out += static_cast<char>(runLength ? 10 : 2);
    out += std::string(5, '\0');  // colour map: none
    putLe16(out, 0);              // x origin
    putLe16(out, 0);              // y origin
    putLe16(out, image.width());
    putLe16(out, image.height());
    out += static_cast<char>(24);
    out += '\0';  // bottom-left origin
    auto bgr = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return std::string{static_cast<char>(qBlue(p)), static_cast<char>(qGreen(p)),
                           static_cast<char>(qRed(p))};
    };
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width();) {
            if (!runLength) {
                out += bgr(x++, y);
                continue;
            }
            int run = 1;
            while (x + run < image.width() && run < 128 &&
                   image.pixel(x + run, y) == image.pixel(x, y)) {
                ++run;
            }
            out += static_cast<char>(0x80 | (run - 1));
            out += bgr(x, y);
            x += run;
        }
    }
    if (footer) {
        out += std::string(8, '\0');  // no extension or developer area
        out += std::string("TRUEVISION-XFILE.") + '\0';
    }
    return out;
}

// Four quadrants: red, green over blue, white. Shows a picture mirrored either way.
inline QImage quadrants(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            image.setPixel(x, y,
                           bottom ? (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255))
                                  : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    }
    return image;
}

// How a hand-made BMP stores its pixels: 24 bits plainly, or 16 or 32 bits of bit fields
// (`masks`: red, green, blue, alpha) after an info header of `infoSize` bytes.
struct BmpLayout {
    int infoSize = 40;
    int bits = 24;
    std::array<uint32_t, 4> masks{};  // all 0: no bit fields
    bool topDown = false;
};

inline std::string bmp(const QImage& image, const BmpLayout& layout) {
    const bool bitFields = layout.masks[0] != 0;
    const bool masksAfterHeader = bitFields && layout.infoSize == 40;
    const int stride = (image.width() * layout.bits + 31) / 32 * 4;
    const int offset = 14 + layout.infoSize + (masksAfterHeader ? 12 : 0);
    std::string out = "BM";
    detail::putLittle(out, static_cast<uint32_t>(offset + stride * image.height()), 4);
    detail::putLittle(out, 0, 4);
    detail::putLittle(out, static_cast<uint32_t>(offset), 4);
    std::string info;
    detail::putLittle(info, static_cast<uint32_t>(layout.infoSize), 4);
    detail::putLittle(info, static_cast<uint32_t>(image.width()), 4);
    detail::putLittle(info,
                      static_cast<uint32_t>(layout.topDown ? -image.height() : image.height()), 4);
    detail::putLittle(info, 1, 2);
    detail::putLittle(info, static_cast<uint32_t>(layout.bits), 2);
    detail::putLittle(info, bitFields ? 3 : 0, 4);
    detail::putLittle(info, static_cast<uint32_t>(stride * image.height()), 4);
    info += std::string(16, '\0');  // resolution, palette sizes
    // Masks: after a 40-byte header, or inside a longer one (three in 52 bytes, four from 56).
    const int masksStored =
        layout.infoSize == 40 ? (bitFields ? 3 : 0) : std::min(4, (layout.infoSize - 40) / 4);
    for (int i = 0; i < masksStored; ++i) {
        detail::putLittle(info, layout.masks[static_cast<std::size_t>(i)], 4);
    }
    info.resize(static_cast<std::size_t>(offset - 14), '\0');  // colour space fields left empty
    out += info;
    // One channel's eight bits spread over its mask.
    auto field = [](int value, uint32_t mask) -> uint32_t {
        if (mask == 0) {
            return 0;
        }
        int shift = 0;
        while (((mask >> shift) & 1) == 0) {
            ++shift;
        }
        const uint64_t top = mask >> shift;
        return static_cast<uint32_t>((static_cast<uint64_t>(value) * top + 127) / 255) << shift;
    };
    for (int row = 0; row < image.height(); ++row) {
        const int y = layout.topDown ? row : image.height() - 1 - row;
        std::string line;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!bitFields) {
                line += {static_cast<char>(qBlue(p)), static_cast<char>(qGreen(p)),
                         static_cast<char>(qRed(p))};
                continue;
            }
            const uint32_t packed =
                field(qRed(p), layout.masks[0]) | field(qGreen(p), layout.masks[1]) |
                field(qBlue(p), layout.masks[2]) | field(qAlpha(p), layout.masks[3]);
            detail::putLittle(line, packed, layout.bits / 8);
        }
        line.resize(static_cast<std::size_t>(stride), '\0');
        out += line;
    }
    return out;
}

// A colour-mapped Targa whose map starts at entry `firstEntry`: the file holds only the entries
// from there on, and every pixel names its entry by its full number (8 bits: `firstEntry` plus
// the picture's colours stay under 256). The image id field holds `id`; the map's entries are 24
// bits, or 15 (5-5-5 in two bytes).
inline std::string targaMappedFrom(const QImage& image, int firstEntry, const std::string& id = {},
                                   int entryBits = 24) {
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (std::find(colours.begin(), colours.end(), image.pixel(x, y)) == colours.end()) {
                colours.push_back(image.pixel(x, y));
            }
        }
    }
    std::string out;
    out += static_cast<char>(id.size());
    out += '\1';  // a colour map
    out += '\1';  // colour-mapped, stored plainly
    putLe16(out, firstEntry);
    putLe16(out, static_cast<int>(colours.size()));
    out += static_cast<char>(entryBits);
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, image.width());
    putLe16(out, image.height());
    out += static_cast<char>(8);
    out += '\x20';  // top-left origin
    out += id;
    for (QRgb c : colours) {
        if (entryBits == 15) {
            putLe16(out, ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
            continue;
        }
        out +=
            {static_cast<char>(qBlue(c)), static_cast<char>(qGreen(c)), static_cast<char>(qRed(c))};
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto at = std::find(colours.begin(), colours.end(), image.pixel(x, y));
            out += static_cast<char>(firstEntry + (at - colours.begin()));
        }
    }
    return out;
}

// A true-colour Targa stored right to left, top row first, as the descriptor's bits say.
inline std::string targaRightToLeft(const QImage& image) {
    std::string out = targa(image.mirrored(true, true), false, false);
    out[17] = '\x30';
    return out;
}

inline std::string tgaClaiming(int w, int h) {
    std::string out = targa(QImage(2, 2, QImage::Format_RGB32), false, false);
    out[12] = static_cast<char>(w & 0xFF);
    out[13] = static_cast<char>(w >> 8);
    out[14] = static_cast<char>(h & 0xFF);
    out[15] = static_cast<char>(h >> 8);
    return out;
}

// Softimage PIC: 88-byte header, "PICT", size, then one uncompressed RGB channel packet.
inline std::string softimagePic(const QImage& image) {
    std::string out = "\x53\x80\xF6\x34";
    out += std::string(84, '\0');
    out += "PICT";
    putBe16(out, image.width());
    putBe16(out, image.height());
    out += std::string(4, '\0');                   // aspect ratio
    putBe16(out, 3);                               // fields: full frame
    putBe16(out, 0);                               // padding
    out += '\0';                                   // not chained: the only packet
    out += static_cast<char>(8);                   // bits per channel
    out += '\0';                                   // uncompressed
    out += static_cast<char>(0x80 | 0x40 | 0x20);  // red, green, blue
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out += static_cast<char>(qRed(p));
            out += static_cast<char>(qGreen(p));
            out += static_cast<char>(qBlue(p));
        }
    }
    return out;
}

inline uint32_t crc32(const std::string& bytes, size_t from, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < from + count; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A real PNG whose IHDR claims another size, with a valid checksum so the claim is believed.
inline std::string pngClaiming(int w, int h) {
    std::string out = encoded(QImage(16, 16, QImage::Format_RGB32), "PNG");
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        }
    };
    put32(16, static_cast<uint32_t>(w));  // IHDR data starts after signature, length and type
    put32(20, static_cast<uint32_t>(h));
    put32(29, crc32(out, 12, 17));  // over type and 13 data bytes
    return out;
}

// A real JPEG (baseline, or progressive with Huffman coding) whose frame header is rewritten to
// claim `width` x `height`: the scan data stays that of a 16 x 16 picture.
inline std::string jpegClaiming(int width, int height, bool progressive = false) {
    std::string jpeg = progressive ? progressiveJpeg(16, 16) : encodedPicture(16, 16, "JPG");
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        const unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (jpeg[i] == '\xff' && (marker == 0xc0 || marker == 0xc1 || marker == 0xc2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xff);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xff);
            return jpeg;
        }
    }
    return {};  // no frame header found: the caller's test fails on the empty file
}

// A 24-bit BMP header claiming `width` x `height` pixels, followed by a few bytes of pixels.
inline std::string bmpClaiming(uint32_t width, uint32_t height) {
    std::string bmp = "BM";
    detail::putLittle(bmp, 54 + 16, 4);  // file size as written
    detail::putLittle(bmp, 0, 4);
    detail::putLittle(bmp, 54, 4);  // pixel data offset
    detail::putLittle(bmp, 40, 4);  // BITMAPINFOHEADER
    detail::putLittle(bmp, width, 4);
    detail::putLittle(bmp, height, 4);
    detail::putLittle(bmp, 1, 2);   // planes
    detail::putLittle(bmp, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) {
        detail::putLittle(bmp, 0, 4);  // no compression, sizes and palette left to the reader
    }
    return bmp + std::string(16, '\x40');
}

// A Softimage PIC header claiming `width` x `height` pixels with one uncompressed RGB channel
// packet, then a few bytes of pixels.
inline std::string picClaiming(uint16_t width, uint16_t height) {
    std::string pic("\x53\x80\xf6\x34", 4);
    pic += std::string(4, '\0');  // version
    pic += std::string(80, ' ');  // comment
    pic += "PICT";
    detail::putBig32(pic, (static_cast<uint32_t>(width) << 16) | height);
    pic += std::string("\x3f\x80\x00\x00", 4);  // aspect ratio 1.0
    pic += std::string("\x00\x03\x00\x00", 4);  // full frame, padding
    pic += std::string("\x00\x08\x00\xe0", 4);  // last packet, 8 bits, uncompressed, RGB
    return pic + std::string(30, '\x40');
}

}  // namespace crafted
