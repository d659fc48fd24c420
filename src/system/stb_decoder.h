#pragma once
// Targa and Softimage PIC through stb_image, read straight from an open file. The header's size
// is checked before any pixel buffer is allocated.

#include <QImage>
#include <QSize>
#include <string>

namespace lumora::system {

struct StbHeader {
    bool ok = false;
    QSize size;
};

// Whether stb recognises the file as Targa or Softimage PIC, and the size it claims. Reads from
// the start of `fd`; the file position is left undefined.
StbHeader readStbHeader(int fd);

// Decodes the whole picture (stb cannot decode reduced). Null image and `error` on failure.
QImage decodeWithStb(int fd, std::string& error);

}  // namespace lumora::system
