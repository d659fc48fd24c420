/*
 * Reads the orientation value from the first TIFF directory of an EXIF block. Anything that cannot
 * be read falls back to 1. TiffReader reads each number in the byte order given by the "II" or
 * "MM" mark, and returns nothing for any read that would pass the end. exifOrientation checks the
 * header, the 42 marker and the directory offset in that order, then walks the 12-byte entries
 * until it finds the orientation tag.
 */
#include "formats/exif_orientation.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace lumora::formats {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr std::size_t kEntryBytes = 12;

// TIFF's numbers in the byte order its header names, every read checked against the end.
class TiffReader {
  public:
    TiffReader(std::span<const unsigned char> tiff, bool bigEndian)
        : tiff_(tiff), bigEndian_(bigEndian) {}

    std::optional<uint32_t> number(std::size_t at, std::size_t bytes) const {
        // Written as a subtraction so that at + bytes cannot wrap around for a huge offset taken
        // from the file.
        if (at > tiff_.size() || bytes > tiff_.size() - at) {
            return std::nullopt;
        }
        uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const uint32_t byte = tiff_[bigEndian_ ? at + i : at + bytes - 1 - i];
            value = (value << 8) | byte;
        }
        return value;
    }

  private:
    std::span<const unsigned char> tiff_;
    bool bigEndian_;
};

}  // namespace

int exifOrientation(std::span<const unsigned char> app1) {
    static constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    // The check needs the six-byte header plus the eight-byte TIFF header, so tiff[0] and tiff[1]
    // below are in range.
    if (app1.size() < sizeof kExifHeader + 8 ||
        std::memcmp(app1.data(), kExifHeader, sizeof kExifHeader) != 0) {
        return 1;
    }
    const std::span<const unsigned char> tiff = app1.subspan(sizeof kExifHeader);
    const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
    if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) {
        return 1;
    }
    const TiffReader read(tiff, bigEndian);
    const std::optional<uint32_t> firstDirectory = read.number(4, 4);
    if (read.number(2, 2) != 42u || !firstDirectory) {
        return 1;
    }
    const std::optional<uint32_t> entries = read.number(*firstDirectory, 2);
    for (uint32_t i = 0; entries && i < *entries; ++i) {
        // The count takes two bytes, then entries follow at 12 bytes each. Bytes past the end stop
        // the loop at the failed tag read.
        const std::size_t entry = *firstDirectory + 2 + i * kEntryBytes;
        const std::optional<uint32_t> tag = read.number(entry, 2);
        if (!tag) {
            break;
        }
        if (*tag == kOrientationTag) {
            // The tag and its type and count fill the first 8 bytes of the entry, so a short value
            // sits at entry + 8.
            const std::optional<uint32_t> value = read.number(entry + 8, 2);
            return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
        }
    }
    return 1;
}

}  // namespace lumora::formats
