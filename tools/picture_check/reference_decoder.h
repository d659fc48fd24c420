#pragma once
// ImageMagick as the reference decoder: a file's first frame, upright, converted to sRGB when it
// carries a profile, flattened on black, as raw 8-bit RGB. Run as `convert` with an argument
// list, never through a shell.

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace picture_check {

struct ReferenceResult {
    bool ok = false;
    QImage image;       // Format_RGB888; null when only asked whether the file reads
    std::string error;  // why the reference did not read the file
};

class ReferenceDecoder {
  public:
    // Writes the sRGB profile that converted pictures end in; ready() tells whether it could.
    ReferenceDecoder();
    bool ready() const { return ready_; }

    // Decoded at exactly `size`.
    ReferenceResult decodeAt(const std::string& path, QSize size) const;
    // Whether the reference reads the file at all (its natural size, fitted into `bounds`).
    ReferenceResult tryRead(const std::string& path, QSize bounds) const;

    // Whether `convert` can be started here.
    static bool available();

  private:
    // Pixels come back when `size` (the size `resize` gives) is valid.
    ReferenceResult run(const std::string& path, const QString& resize, QSize size,
                        bool convertColour) const;

    QTemporaryDir dir_;
    QString profile_;
    bool ready_ = false;
};

}  // namespace picture_check
