/*
 * Tests the start of a file against fixed magic bytes at fixed offsets. Each test fails when the
 * span is too short to hold them, so a truncated head never matches.
 */
#include "formats/picture_format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumora::formats {
namespace {

// Bytes are compared as unsigned, so magics with bytes above 0x7F still match.
bool startsWith(std::span<const unsigned char> head, std::string_view magic, std::size_t at = 0) {
    return head.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

}  // namespace

bool hasJpegMagic(std::span<const unsigned char> head) {
    return startsWith(head, "\xFF\xD8\xFF");
}

bool hasQtMagic(std::span<const unsigned char> head) {
    using namespace std::string_view_literals;
    // JPEG counts among Qt's formats as well; decodeAsStored tests it first and sends it
    // elsewhere.
    if (hasJpegMagic(head)) {
        return true;
    }
    static constexpr std::array kMagics{
        "\x89PNG\r\n\x1A\n"sv,  // PNG
        "GIF87a"sv,
        "GIF89a"sv,  // GIF
        "BM"sv,      // BMP
    };
    for (std::string_view magic : kMagics) {
        if (startsWith(head, magic)) {
            return true;
        }
    }
    // WebP: RIFF at offset 0 and the form type at offset 8; the four size bytes between are not
    // checked.
    return startsWith(head, "RIFF") && startsWith(head, "WEBP", 8);
}

bool hasTiffMagic(std::span<const unsigned char> head) {
    using namespace std::string_view_literals;
    // Classic and BigTIFF, both byte orders.
    return startsWith(head, "II*\0"sv) || startsWith(head, "MM\0*"sv) ||
           startsWith(head, "II+\0"sv) || startsWith(head, "MM\0+"sv);
}

bool isRunLengthBmp(std::span<const unsigned char> head) {
    constexpr std::size_t kCompression = 30;
    // The four bytes at kCompression, read as a little-endian value, must be exactly 1 or 2; a
    // head shorter than 34 bytes is never run-length.
    return startsWith(head, "BM") && head.size() >= kCompression + 4 &&
           (head[kCompression] == 1 || head[kCompression] == 2) && head[kCompression + 1] == 0 &&
           head[kCompression + 2] == 0 && head[kCompression + 3] == 0;
}

bool hasSoftimageMagic(std::span<const unsigned char> head) {
    return startsWith(head, "\x53\x80\xF6\x34");
}

}  // namespace lumora::formats
