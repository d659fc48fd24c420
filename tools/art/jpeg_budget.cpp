#include "jpeg_budget.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdlib>

namespace lumora::art {

namespace {

QByteArray encode(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

}  // namespace

QByteArray encodeJpegNear(const QImage& image, qint64 targetBytes) {
    // Size grows with quality, so a binary search finds the first quality at or past the target;
    // the one just below it may be closer.
    int low = 1;
    int high = 100;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (encode(image, mid).size() < targetBytes) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    QByteArray best = encode(image, low);
    if (low > 1) {
        QByteArray below = encode(image, low - 1);
        if (std::llabs(below.size() - targetBytes) < std::llabs(best.size() - targetBytes)) {
            best = below;
        }
    }
    return best;
}

}  // namespace lumora::art
