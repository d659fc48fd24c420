#pragma once

#include <QByteArray>
#include <QImage>

namespace lumora::art {

// `image` as JPEG at the quality whose file comes closest to `targetBytes`, so the picture keeps
// as much detail as its size allows.
QByteArray encodeJpegNear(const QImage& image, qint64 targetBytes);

}  // namespace lumora::art
