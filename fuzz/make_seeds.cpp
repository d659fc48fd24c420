// Writes the fuzzing seed corpora: small pictures drawn and written by the sample generator in
// each format family, plus crafted headers that claim sizes the file does not hold.
//   lumora-fuzz-seeds OUTPUT   makes OUTPUT/{jpeg,gif,bmp,tiff,tga_pic}/

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <string>

#include "picture_file.h"
#include "sample_picture.h"
#include "support/colour_fixtures.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_pictures.h"
#include "support/tiff_pictures.h"

namespace {

using lumora::painting::Scene;
using lumora::samples::Encoding;
using lumora::samples::RowOrder;

// main sets this once before any seed is written; save and write put each family's files in a
// folder named for it below this path.
QString out;

// Writes the bytes unchanged, for crafted files and in-memory encodes. Returns true only when the
// file opened and every byte was written.
bool save(const QString& family, const QString& name, const std::string& bytes) {
    QDir().mkpath(out + "/" + family);
    QFile file(out + "/" + family + "/" + name);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// Goes through the sample generator's writer. Its error text, empty on success, is printed with
// the path and makes the result false.
bool write(const QString& family, const QString& name, const QImage& image,
           const Encoding& encoding = {}) {
    const QString path = out + "/" + family + "/" + name;
    QDir().mkpath(out + "/" + family);
    const QString error = lumora::samples::writePicture(image, path, encoding);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    }
    return error.isEmpty();
}

// Encodes in memory through Qt's writer so that options it offers, progressive JPEG scans and TIFF
// compression, can be set per seed.
std::string withWriter(const QImage& image, const char* format, bool progressive, int compression) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setCompression(compression);
    writer.write(image);
    return bytes.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the tool run without a display. The GUI application exists
    // before anything is drawn.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exits with 2 on a usage error, and with 1 when any seed fails to write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora-fuzz-seeds OUTPUT\n");
        return 2;
    }
    out = QString::fromLocal8Bit(argv[1]);
    // Three source pictures are shared across the families: 64 x 48, 48 x 64 and 9 x 7.
    const QImage a = lumora::samples::drawSample(64, 48, Scene::Landscape, 1, "A", true);
    const QImage b = lumora::samples::drawSample(48, 64, Scene::Geometric, 2, "B", false);
    const QImage small = lumora::samples::drawSample(9, 7, Scene::Stripes, 3, "", false);
    bool ok = true;

    // Every result is and-ed into ok, so one failure sets the exit code while the remaining seeds
    // are still written.
    ok &= write("jpeg", "landscape.jpg", a, {85, RowOrder::BottomUp});
    ok &= write("jpeg", "geometric-q30.jpg", b, {30, RowOrder::BottomUp});
    ok &= save("jpeg", "progressive.jpg", withWriter(a, "jpeg", true, 0));
    ok &= save("jpeg", "claims-14000x5000.jpg", crafted::jpegClaiming(14000, 5000));
    ok &= save("jpeg", "claims-65000x65000.jpg", crafted::jpegClaiming(65000, 65000));
    // The JPEG reader's own paths: CMYK and YCCK, greys, and the EXIF orientation (turned a
    // quarter, in both byte orders).
    ok &= save("jpeg", "cmyk.jpg", jpeg_pictures::cmyk(24, 16, JCS_CMYK));
    ok &= save("jpeg", "ycck.jpg", jpeg_pictures::cmyk(24, 16, JCS_YCCK));
    ok &= save("jpeg", "grey.jpg",
               crafted::encoded(b.convertToFormat(QImage::Format_Grayscale8), "JPG", 80));
    // One plain encode serves both EXIF seeds, so they differ only in the orientation value and
    // the byte order of its block.
    const std::string landscape = crafted::encoded(a, "JPG", 80);
    ok &= save("jpeg", "exif-6.jpg", jpeg_pictures::withOrientation(landscape, 6, false));
    ok &= save("jpeg", "exif-7-big-endian.jpg", jpeg_pictures::withOrientation(landscape, 7, true));

    ok &= write("gif", "landscape.gif", a);
    ok &= write("gif", "small.gif", small);
    ok &= save("gif", "two-colour.gif", crafted::gif(crafted::twoTone(16, 8)));

    ok &= write("bmp", "geometric.bmp", b);
    ok &= write("bmp", "small.bmp", small);
    ok &= save("bmp", "claims-30000x30000.bmp", crafted::bmpClaiming(30000, 30000));
    // The positional options below follow the fields named here: infoSize first, topDown last. So
    // 11-11-10.bmp has a 52-byte info header and is written top-down.
    ok &= save("bmp", "top-down.bmp", crafted::bmp(small, {.infoSize = 40, .topDown = true}));
    ok &= save("bmp", "v5-bit-fields.bmp",
               crafted::bmp(small, {124, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false}));
    // The three masks hold 11, 11 and 10 bits, which the file name records.
    ok &= save("bmp", "11-11-10.bmp",
               crafted::bmp(small, {52, 32, {0xFFE00000, 0x001FFC00, 0x000003FF}, true}));
    ok &= save("bmp", "5-6-5.bmp", crafted::bmp(small, {40, 16, {0xF800, 0x07E0, 0x001F}, false}));

    ok &= write("tiff", "landscape.tif", a);
    ok &= save("tiff", "lzw.tif", withWriter(b, "tiff", false, 1));
    ok &= save("tiff", "small.tif", withWriter(small, "tiff", false, 0));
    // The TIFF helpers below write their files themselves under this folder, and their results do
    // not feed ok.
    const std::string tiff = qPrintable(out + "/tiff/");
    crafted::writeTiledPlanar16BitTiff(tiff + "tiled-planar-16-bit.tif", small,
                                       ORIENTATION_RIGHTTOP);
    crafted::writeStripTiff(tiff + "12-bit.tif", small, 12, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB,
                            false);
    crafted::writeStripTiff(tiff + "float.tif", small, 32, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB,
                            false);
    crafted::writeStripTiff(tiff + "cmyk-16-bit-planar.tif", small, 16, SAMPLEFORMAT_UINT,
                            PHOTOMETRIC_SEPARATED, true);

    // Profiles embedded, so that the fuzzers reach the ICC parser and the colour conversion.
    QImage profiled = a;
    // The profile is set on a copy of a. The JPEG and the 16-bit TIFF both carry it, so each
    // family's decoder meets an embedded profile.
    profiled.setColorSpace(colour_fixtures::swappedRedGreen());
    ok &= save("jpeg", "profiled.jpg", colour_fixtures::encoded(profiled, "JPG"));
    ok &= save("tiff", "profiled-16bit.tif",
               colour_fixtures::encoded(profiled.convertToFormat(QImage::Format_RGBX64), "TIFF"));

    // The two Targa seeds differ only in the row order passed in the encoding.
    ok &= write("tga_pic", "bottom-up.tga", small, {85, RowOrder::BottomUp});
    ok &= write("tga_pic", "top-down.tga", small, {85, RowOrder::TopDown});
    ok &= save("tga_pic", "run-length.tga", crafted::targa(b, true, true));
    ok &= save("tga_pic", "claims-6146x6168.tga", crafted::tgaClaiming(6146, 6168));
    ok &= save("tga_pic", "right-to-left.tga", crafted::targaRightToLeft(small));
    ok &= save("tga_pic", "map-from-entry-100.tga", crafted::targaMappedFrom(small, 100));
    // PIC seeds share the tga_pic folder with the Targa ones. That fuzz target takes whatever no
    // other format claims.
    ok &= save("tga_pic", "small.pic", crafted::softimagePic(small));
    ok &= save("tga_pic", "claims-4000x4000.pic", crafted::picClaiming(4000, 4000));
    return ok ? 0 : 1;
}
