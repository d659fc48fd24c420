#pragma once
// JPEGs Qt's writer cannot make, written with libjpeg: CMYK and YCCK (Adobe's inverted CMYK,
// as image editors write it), and JPEGs with an EXIF orientation.

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace jpeg_pictures {

// A w x h JPEG of `components` bytes a pixel given in `in` space, stored as `stored` (CMYK input
// with a YCCK store gives YCCK), quality 95; libjpeg writes Adobe's marker for CMYK and YCCK.
// `scans`, when given, is the progressive scan script.
inline std::string encode(const std::vector<unsigned char>& pixels, int w, int h, int components,
                          J_COLOR_SPACE in, J_COLOR_SPACE stored,
                          const std::vector<jpeg_scan_info>& scans = {}) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // a fault in a fixture ends the test program
    jpeg_CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = in;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (!scans.empty()) {
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<unsigned char*>(pixels.data()) +
                    static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(w * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    std::free(out);
    return bytes;
}

// Inverted CMYK bytes (255 is no ink) in bands of ink and black that cross: every mix shows.
inline std::string cmyk(int w, int h, J_COLOR_SPACE stored) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.push_back(static_cast<unsigned char>(255 - x * 255 / w));
            pixels.push_back(static_cast<unsigned char>(255 - y * 255 / h));
            pixels.push_back(static_cast<unsigned char>(x * 4 % 256));
            pixels.push_back(static_cast<unsigned char>(255 - (x + y) * 100 / (w + h)));
        }
    }
    return encode(pixels, w, h, 4, JCS_CMYK, stored);
}

// A small progressive colour JPEG sent in about 2,000 scans: every coefficient of each component
// on its own, one bit at a time (as fine as libjpeg's scripts go), where real files have about ten.
inline std::string thousandsOfScans(int w, int h) {
    constexpr int kFinestBits = 10;  // libjpeg's largest successive-approximation shift
    std::vector<jpeg_scan_info> scans;
    for (int al = kFinestBits; al >= 0; --al) {
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, al == kFinestBits ? 0 : al + 1, al});
    }
    for (int component = 0; component < 3; ++component) {
        for (int k = 1; k < 64; ++k) {
            for (int al = kFinestBits; al >= 0; --al) {
                scans.push_back(
                    {1, {component, 0, 0, 0}, k, k, al == kFinestBits ? 0 : al + 1, al});
            }
        }
    }
    std::vector<unsigned char> pixels;
    for (int i = 0; i < w * h; ++i) {
        pixels.insert(pixels.end(),
                      {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i),
                       static_cast<unsigned char>(255 - i)});
    }
    return encode(pixels, w, h, 3, JCS_RGB, JCS_YCbCr, scans);
}

// `jpeg` with an EXIF block (APP1) right after its start marker, whose first directory holds
// the orientation tag, in either byte order.
inline std::string withOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
    auto put = [bigEndian](std::string& out, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    std::string tiff = bigEndian ? "MM" : "II";
    put(tiff, 42, 2);
    put(tiff, 8, 4);       // the first directory follows the header
    put(tiff, 2, 2);       // two entries: another tag first, then the orientation
    put(tiff, 0x010F, 2);  // the camera's maker, four ASCII bytes in place
    put(tiff, 2, 2);
    put(tiff, 4, 4);
    tiff += "cam";
    tiff += '\0';
    put(tiff, 0x0112, 2);
    put(tiff, 3, 2);  // SHORT
    put(tiff, 1, 4);
    put(tiff, static_cast<unsigned>(orientation), 2);
    put(tiff, 0, 2);
    put(tiff, 0, 4);  // no next directory
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    std::string marker("\xFF\xE1", 2);
    marker += static_cast<char>((payload.size() + 2) >> 8);
    marker += static_cast<char>((payload.size() + 2) & 0xFF);
    return jpeg.substr(0, 2) + marker + payload + jpeg.substr(2);
}

}  // namespace jpeg_pictures
