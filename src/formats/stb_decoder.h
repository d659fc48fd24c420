#pragma once
// Targa and Softimage PIC through stb_image, read straight from an open file. The header's size
// is checked before any pixel buffer is allocated.

#include <QImage>
#include <QSize>
#include <optional>

#include "base/result.h"

namespace lumora::formats {

// The size the file claims when stb recognises it as Targa or Softimage PIC; nothing otherwise.
// Reads from the start of `fd`; the file position is left undefined.
std::optional<QSize> readStbHeader(int fd);

// Decodes the whole picture (stb cannot decode reduced).
base::Result<QImage> decodeWithStb(int fd);

}  // namespace lumora::formats
