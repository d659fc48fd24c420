#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "tga_writer.h"

namespace lumora::samples {

enum class Format { Jpeg, Gif, Bmp, Tiff, Tga, Png };

// The format a file's suffix names, in any letter case.
std::optional<Format> formatOf(const QString& path);

struct Encoding {
    int jpegQuality = 85;
    RowOrder tgaRows = RowOrder::BottomUp;
};

// Writes `image` to `path` in the format its suffix names. Returns an error message, or an empty
// string on success.
QString writePicture(const QImage& image, const QString& path, const Encoding& encoding);

// Reads `path` back the way the program will and checks it shows `expected`, allowing for what
// lossy formats and dithering change. Returns an error message, or an empty string if it does.
QString checkPicture(const QString& path, const QImage& expected);

}  // namespace lumora::samples
