#pragma once
// The orientation a camera records in a JPEG's EXIF block (APP1), read as Qt's reader reads it:
// the APP1 segments' bytes one after another, which must start with the EXIF header, then the
// orientation tag of the first directory.

#include <span>

namespace lumora::formats {

// 1 to 8 (see orientation.h); 1 when the bytes hold no EXIF block, no tag or a value out of range.
int exifOrientation(std::span<const unsigned char> app1);

}  // namespace lumora::formats
