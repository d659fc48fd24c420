/*
 * Maps a file's suffix to a picture format, writes an image in that format, and checks the written
 * file by reading it back. writePicture picks Qt's writer or the GIF or TGA writer from formatOf,
 * and writeWithQt applies the JPEG quality and TIFF compression. checkPicture first compares the
 * size from the file's header, then decodes a 64×48 thumbnail and checks its mean per-channel
 * difference from the drawn image against a tolerance.
 */
#include "picture_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdlib>

#include "gif_writer.h"

namespace lumora::samples {

namespace {

// `format` names Qt's writer plugin; quality is set only for "jpeg" and compression only for
// "tiff", so other formats keep Qt's defaults.
QString writeWithQt(const QImage& image, const QString& path, const char* format,
                    const Encoding& encoding) {
    QImageWriter writer(path, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(encoding.jpegQuality);
    }
    if (qstrcmp(format, "tiff") == 0) {
        writer.setCompression(1);  // LZW
    }
    return writer.write(image) ? QString() : writer.errorString();
}

// Used both as the decode size and as the size the expected image is scaled to, so the two are
// compared pixel for pixel over 64×48 = 3072 pixels.
constexpr QSize kThumbnail(64, 48);

// Both pictures as thumbnails: a flipped, mirrored or colour-swapped file shows up as a large
// average difference, while compression noise and dithering average out.
double meanDifference(const QImage& thumbnail, const QImage& expected) {
    const QImage x = thumbnail.convertToFormat(QImage::Format_RGB32);
    const QImage y = expected.scaled(kThumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    // At most 765 per pixel, so 3072 pixels reach 2,350,080, which fits in a 32-bit long.
    long total = 0;
    for (int row = 0; row < kThumbnail.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < kThumbnail.width(); ++col) {
            total += std::abs(qRed(p[col]) - qRed(q[col])) +
                     std::abs(qGreen(p[col]) - qGreen(q[col])) +
                     std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    // Divides by pixels times three channels to get a mean on the 0–255 scale; a total of 92,160
    // gives 92,160 / 9,216 = 10.
    return static_cast<double>(total) / (kThumbnail.width() * kThumbnail.height() * 3);
}

}  // namespace

std::optional<Format> formatOf(const QString& path) {
    // QFileInfo::suffix takes only the part after the last dot, so "a.tar.tga" counts as "tga"; an
    // unknown suffix yields nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") {
        return Format::Jpeg;
    }
    if (suffix == u"gif") {
        return Format::Gif;
    }
    if (suffix == u"bmp") {
        return Format::Bmp;
    }
    if (suffix == u"tif" || suffix == u"tiff") {
        return Format::Tiff;
    }
    if (suffix == u"tga") {
        return Format::Tga;
    }
    if (suffix == u"png") {
        return Format::Png;
    }
    return std::nullopt;
}

QString writePicture(const QImage& image, const QString& path, const Encoding& encoding) {
    const std::optional<Format> format = formatOf(path);
    if (!format) {
        return QStringLiteral("no picture format has this suffix");
    }
    switch (*format) {
        case Format::Jpeg:
            return writeWithQt(image, path, "jpeg", encoding);
        case Format::Bmp:
            return writeWithQt(image, path, "bmp", encoding);
        case Format::Tiff:
            return writeWithQt(image, path, "tiff", encoding);
        case Format::Png:
            return writeWithQt(image, path, "png", encoding);
        case Format::Gif:
            return writeGif(image, path);
        case Format::Tga:
            return writeTga(image, path, encoding.tgaRows);
    }
    return {};
}

QString checkPicture(const QString& path, const QImage& expected) {
    QImageReader reader(path);
    // Reading the size needs only the header, so a file that cannot be opened or parsed fails here
    // before any full decode.
    const QSize size = reader.size();
    if (!size.isValid()) {
        return QStringLiteral("does not load: %1").arg(reader.errorString());
    }
    if (size != expected.size()) {
        return QStringLiteral("reads as %1×%2, drawn %3×%4")
            .arg(size.width())
            .arg(size.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    // Decoding straight to a thumbnail still reads the whole file, and JPEG does it far faster.
    reader.setScaledSize(kThumbnail);
    const QImage thumbnail = reader.read();
    // A failed read gives a null image, whose size never equals kThumbnail.
    if (thumbnail.size() != kThumbnail) {
        return QStringLiteral("does not load: %1").arg(reader.errorString());
    }
    // Mean per-channel difference on the 0–255 scale; exactly 10.0 passes, 10.1 fails.
    constexpr double kTolerance = 10;
    const double difference = meanDifference(thumbnail, expected);
    if (difference > kTolerance) {
        return QStringLiteral("loads but looks different from what was drawn (mean difference %1)")
            .arg(difference, 0, 'f', 1);
    }
    return {};
}

}  // namespace lumora::samples
