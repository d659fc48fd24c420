#pragma once
// TIFF through libtiff's RGBA interface, which knows every layout cameras, scanners and paint
// programs write: strips and tiles, planar and chunky, 1 to 16 bits, palette, grey, CMYK and
// YCbCr, any compression libtiff has. The first page is shown.

#include <QImage>
#include <QSize>
#include <memory>
#include <string>

namespace lumora::system {

class TiffFile {
  public:
    // Reads the first page's header from `fd` (left open; read with pread only).
    explicit TiffFile(int fd);
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    // Whether the page can be decoded; error() tells why not.
    bool readable() const { return readable_; }
    const std::string& error() const { return error_; }
    // The page's size once its orientation tag is applied.
    QSize uprightSize() const;
    // The whole page, upright, with the colour space of its embedded ICC profile when it has
    // one. Null with error() set on failure.
    QImage read();

  private:
    QImage readRgba();

    struct State;
    std::unique_ptr<State> state_;
    bool readable_ = false;
    std::string error_;
};

}  // namespace lumora::system
