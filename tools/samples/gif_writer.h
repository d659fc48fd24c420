#pragma once

#include <QImage>
#include <QString>

namespace lumora::samples {

// Qt reads GIF but cannot write it. Writes `image` as a GIF of a fixed 252-colour palette with
// ordered dithering; returns an error message, or an empty string on success.
QString writeGif(const QImage& image, const QString& path);

}  // namespace lumora::samples
