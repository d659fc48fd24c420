#pragma once
// Picture files made byte by byte: headers that claim huge sizes over almost no data, and real
// pictures encoded in memory so that they can be cut or written under any file name.

#include <QBuffer>
#include <QImage>
#include <array>
#include <cstdint>
#include <string>

namespace robustness {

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

inline uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void pngChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBig32(out, crc32(typed));
}

}  // namespace detail

// A valid PNG header claiming `width` x `height` RGB pixels, then a tiny stored-zlib IDAT.
inline std::string pngClaiming(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    detail::putBig32(ihdr, width);
    detail::putBig32(ihdr, height);
    ihdr +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    detail::pngChunk(png, "IHDR", ihdr);
    // zlib header, one final stored block of four zero bytes, then their Adler-32.
    const std::string idat("\x78\x01\x01\x04\x00\xfb\xff\x00\x00\x00\x00\x00\x04\x00\x01", 15);
    detail::pngChunk(png, "IDAT", idat);
    detail::pngChunk(png, "IEND", "");
    return png;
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

// A real baseline JPEG whose frame header (SOF0) is rewritten to claim `width` x `height`: the
// scan data stays that of a 16 x 16 picture.
inline std::string jpegClaiming(uint16_t width, uint16_t height) {
    std::string jpeg = encodedPicture(16, 16, "JPG");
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

// An uncompressed 24-bit TGA header claiming `width` x `height` pixels, then a few pixels.
inline std::string tgaClaiming(uint16_t width, uint16_t height) {
    std::string tga(12, '\0');
    tga[2] = 2;  // uncompressed true colour
    detail::putLittle(tga, width, 2);
    detail::putLittle(tga, height, 2);
    tga += std::string("\x18\x20", 2);  // 24 bits, top-left origin
    return tga + std::string(30, '\x40');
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

}  // namespace robustness
