#include "tga_writer.h"

#include <QByteArray>
#include <QFile>

namespace lumora::samples {

namespace {

void putLittle16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

}  // namespace

QString writeTga(const QImage& image, const QString& path, RowOrder order) {
    if (image.width() > 0xffff || image.height() > 0xffff) {
        return QStringLiteral("too large for TGA");
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    out.reserve(18 + rgb.width() * rgb.height() * 3 + 26);

    out.append(char(0));     // no image id
    out.append(char(0));     // no colour map
    out.append(char(2));     // uncompressed true colour
    out.append(5, char(0));  // colour map layout, unused
    putLittle16(out, 0);     // x origin
    putLittle16(out, 0);     // y origin
    putLittle16(out, rgb.width());
    putLittle16(out, rgb.height());
    out.append(char(24));
    // Bit 5 set: the first row stored is the top one.
    out.append(char(order == RowOrder::TopDown ? 0x20 : 0x00));

    for (int row = 0; row < rgb.height(); ++row) {
        const int y = order == RowOrder::TopDown ? row : rgb.height() - 1 - row;
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.append(static_cast<char>(qBlue(pixels[x])));
            out.append(static_cast<char>(qGreen(pixels[x])));
            out.append(static_cast<char>(qRed(pixels[x])));
        }
    }

    out.append(8, char(0));  // no extension area, no developer area
    out.append("TRUEVISION-XFILE.", 17);
    out.append(char(0));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        return QStringLiteral("cannot write: %1").arg(file.errorString());
    }
    return {};
}

}  // namespace lumora::samples
