#pragma once
// TIFF through libtiff's RGBA interface, which knows every layout cameras, scanners and paint
// programs write: strips and tiles, planar and chunky, 1 to 16 bits, palette, grey, CMYK and
// YCbCr, any compression libtiff has. The first page is shown.

#include <QImage>
#include <QSize>
#include <memory>

#include "base/result.h"

namespace lumora::formats {

class TiffFile {
  public:
    // Reads the first page's header from `fd` (left open; read with pread only). A failure says
    // why the page cannot be decoded.
    static base::Result<TiffFile> open(int fd);
    ~TiffFile();
    TiffFile(TiffFile&&) noexcept;
    TiffFile& operator=(TiffFile&&) noexcept;

    // The page's size once its orientation tag is applied.
    QSize uprightSize() const;
    // The whole page, upright, with the colour space of its embedded ICC profile when it has
    // one.
    base::Result<QImage> read();

  private:
    TiffFile();
    base::Result<QImage> readRgba();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lumora::formats
