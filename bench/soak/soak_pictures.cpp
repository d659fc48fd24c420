/*
 * Builds the soak's picture tree on disk. writePictureTree makes five folders, then has paint draw
 * forty pictures, choosing each one's folder, writer format and size by its index. It then adds
 * one large JPEG and one text file under a picture ending. paint gives each picture a flat
 * background and a centred ellipse whose hues come from its seed, so neighbouring pictures look
 * different.
 */
#include "soak_pictures.h"

#include <QImage>
#include <QPainter>
#include <array>
#include <filesystem>
#include <fstream>

namespace soak {
namespace {

struct Size {
    int width;
    int height;
};

// Small and medium, so that a hundred thousand ticks take minutes; one large JPEG (written
// apart) is decoded reduced to fit the screen.
constexpr std::array<Size, 11> kSizes{{{32, 24},
                                       {48, 64},
                                       {64, 48},
                                       {120, 90},
                                       {160, 120},
                                       {200, 150},
                                       {90, 160},
                                       {320, 240},
                                       {240, 320},
                                       {400, 300},
                                       {640, 480}}};

// Hues step by 37 and 83 degrees per seed, wrapped at 360: seed 10 gives a background hue of 10
// (370 % 360) and an ellipse hue of 110 (830 % 360).
QImage paint(Size size, int seed) {
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 160, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(seed * 83 % 360, 220, 120));
    // The ellipse is inset by a sixth on each side, so at 120 x 90 it spans x 20 to 100 and y 15
    // to 75.
    painter.drawEllipse(size.width / 6, size.height / 6, size.width * 2 / 3, size.height * 2 / 3);
    return image;
}

}  // namespace

int writePictureTree(const std::string& root) {
    static const char* const kFolders[] = {"", "/beach", "/beach/day one", "/city",
                                           "/city/night/late"};
    // Qt writer name and the file ending it is saved under: PNG goes under a picture ending.
    static const std::array<std::pair<const char*, const char*>, 3> kFormats{
        {{"JPG", ".jpg"}, {"BMP", ".bmp"}, {"PNG", ".gif"}}};
    int written = 0;
    for (const char* folder : kFolders) {
        // The empty first entry makes `root` itself, so the caller need not create it.
        std::filesystem::create_directories(root + folder);
    }
    // Index i picks the folder by i mod 5, the format by i mod 3 and the size by i mod 11: picture
    // 7 is a 320 x 240 BMP in /beach/day one.
    for (int i = 0; i < 40; ++i) {
        const std::string folder = root + kFolders[i % std::size(kFolders)];
        const auto& [format, ending] = kFormats[static_cast<size_t>(i) % kFormats.size()];
        const std::string path = folder + "/picture-" + std::to_string(i) + ending;
        paint(kSizes[static_cast<size_t>(i) % kSizes.size()], i)
            .save(QString::fromStdString(path), format);
        ++written;
    }
    // Both extra files count in the return value, 40 + 2 = 42. The text file has a .jpg ending but
    // holds no picture.
    paint({2400, 1200}, 99).save(QString::fromStdString(root + "/beach/large.jpg"), "JPG");
    std::ofstream(root + "/city/not-a-picture.jpg") << "plain text";
    return written + 2;
}

}  // namespace soak
