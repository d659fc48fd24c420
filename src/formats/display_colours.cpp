#include "formats/display_colours.h"

#include <mutex>

namespace lumora::formats {
namespace {

std::mutex targetMutex;

QColorSpace& target() {
    static QColorSpace space(QColorSpace::SRgb);
    return space;
}

// The format a picture is converted in: a grayscale one cannot hold the tint that an RGB
// profile may give its greys.
QImage::Format convertibleFormat(QImage::Format format) {
    switch (format) {
        case QImage::Format_Grayscale8:
            return QImage::Format_RGB32;
        case QImage::Format_Grayscale16:
            return QImage::Format_RGBX64;
        default:
            return format;
    }
}

}  // namespace

bool setDisplayProfile(const QByteArray& icc) {
    QColorSpace space =
        icc.isEmpty() ? QColorSpace(QColorSpace::SRgb) : QColorSpace::fromIccProfile(icc);
    const bool usable = space.isValid();
    if (!usable) {
        space = QColorSpace(QColorSpace::SRgb);
    }
    std::lock_guard lock(targetMutex);
    target() = space;
    return usable;
}

QColorSpace displayColourSpace() {
    std::lock_guard lock(targetMutex);
    return target();
}

void convertColours(QImage& image, const QColorSpace& target) {
    if (image.isNull() || !image.colorSpace().isValid() || !target.isValid() ||
        image.colorSpace() == target || image.pixelFormat().colorModel() == QPixelFormat::Alpha) {
        return;
    }
    const QImage::Format format = convertibleFormat(image.format());
    if (format != image.format()) {
        image.convertTo(format);
    }
    image.convertToColorSpace(target);
}

void toDisplayColours(system::Picture& picture) {
    if (picture.empty() || !picture.image().colorSpace().isValid()) {
        return;  // no profile: sRGB, as it is, at no cost
    }
    // The picture gives up its reference first, so the pixels are converted where they are.
    QImage image = picture.image();
    const int naturalWidth = picture.naturalWidth();
    const int naturalHeight = picture.naturalHeight();
    picture = system::Picture();
    convertColours(image, displayColourSpace());
    picture = system::Picture(std::move(image), naturalWidth, naturalHeight);
}

}  // namespace lumora::formats
