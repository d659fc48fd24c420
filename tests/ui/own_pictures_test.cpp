// The program's own pictures: JPEG art decoded without Qt's image plugins comes out as Qt's own
// reader decodes it, broken art gives no picture instead of ending the program, and a picture
// started ahead is handed over once.

#include "ui/own_pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include "../support/picture_compare.h"

using namespace lumora;

namespace {

// Smooth colour ramps with a sharp edge, so that both the chroma and the block edges show.
QImage artLike(int w, int h, QImage::Format format) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x > w / 2 && y > h / 3;
            image.setPixel(x, y, qRgb(x * 255 / w, edge ? 240 : y * 255 / h, (x + y) % 256));
        }
    }
    return image.convertToFormat(format);
}

QString writeJpeg(const QTemporaryDir& dir, const char* name, const QImage& image,
                  bool progressive) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << name;
    return path;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(OwnPictures, DecodedAsQtsOwnReaderDecodesThem) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage image;
        bool progressive;
    } cases[] = {
        {"baseline.jpg", artLike(1355, 907, QImage::Format_RGB32), false},
        {"odd-size.jpg", artLike(37, 23, QImage::Format_RGB32), false},
        {"progressive.jpg", artLike(300, 200, QImage::Format_RGB32), true},
        {"grey.jpg", artLike(64, 48, QImage::Format_Grayscale8), false},
    };
    for (const auto& c : cases) {
        const QString path = writeJpeg(dir, c.name, c.image, c.progressive);
        const QImage ours = ui::ownPicture(path.toStdString()).get();
        const QImage qts = QImageReader(path).read();
        ASSERT_EQ(ours.size(), c.image.size()) << c.name;
        EXPECT_EQ(ours.format(), QImage::Format_RGB32) << c.name;
        EXPECT_LE(picture_compare::largestDifference(ours, qts), 1) << c.name;
    }
    // Any other format goes through Qt's reader, named by its ending.
    const QString png = dir.filePath("icon.png");
    ASSERT_TRUE(artLike(16, 16, QImage::Format_ARGB32).save(png));
    EXPECT_EQ(ui::ownPicture(png.toStdString()).get(),
              QImage(png).convertToFormat(QImage::Format_ARGB32));
}

TEST(OwnPictures, BrokenArtGivesNoPictureAndTheProgramGoesOn) {
    QTemporaryDir dir;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(artLike(200, 100, QImage::Format_RGB32).save(&buffer, "jpg"));
    }
    writeBytes(dir.filePath("noise.jpg"), QByteArray(5000, '\x5a'));
    writeBytes(dir.filePath("empty.jpg"), {});
    writeBytes(dir.filePath("header-only.jpg"), jpeg.left(200));
    writeBytes(dir.filePath("cut.jpg"), jpeg.left(jpeg.size() / 2));
    for (const char* name : {"noise.jpg", "empty.jpg", "header-only.jpg", "missing.jpg"}) {
        EXPECT_TRUE(ui::ownPicture(dir.filePath(name).toStdString()).get().isNull()) << name;
    }
    // A file cut short decodes as far as it goes, the rest filled, as Qt's reader shows it.
    EXPECT_EQ(ui::ownPicture(dir.filePath("cut.jpg").toStdString()).get().size(), QSize(200, 100));
}

TEST(OwnPictures, APictureStartedAheadIsHandedOverOnce) {
    QTemporaryDir dir;
    const std::string path =
        writeJpeg(dir, "ahead.jpg", artLike(40, 30, QImage::Format_RGB32), false).toStdString();
    ui::preloadOwnPicture(path);
    EXPECT_EQ(ui::ownPicture(path).get().size(), QSize(40, 30));
    // Taken: the next asks for a decode of its own, which finds the file gone.
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(ui::ownPicture(path).get().isNull());
}

}  // namespace
