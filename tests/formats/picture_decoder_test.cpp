// The picture loader: every format the playlist takes, decoded by content; big photos decoded
// reduced to the screen; headers that lie about their size refused before any big allocation.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImageWriter>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <functional>

#include "formats/decode_plan.h"
#include "formats/in_process_loader.h"
#include "support/crafted_pictures.h"
#include "support/picture_compare.h"
#include "support/process_probes.h"
#include "support/temp_tree.h"
#include "support/tiff_pictures.h"

using namespace lumora;

namespace {

using namespace crafted;

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

struct FormatCase {
    const char* name;  // the file name: its ending is not what decides the format
    std::function<std::string(const QImage&)> bytes;
    bool grey = false;  // stored as the picture's greys (qGray), and shown so
};

// A failing case by its file name, not its bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

// A test name from the case's file name.
std::string caseName(const testing::TestParamInfo<FormatCase>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

class LoadsEveryFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(LoadsEveryFormat, UprightWithItsSizeAndColours) {
    testing_support::TempTree tree;
    const QImage source = twoTone(40, 30);
    const std::string path = tree.file(GetParam().name, GetParam().bytes(source));

    const base::Result<system::Picture> result =
        formats::InProcessLoader().load(path, kScreenW, kScreenH);

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().naturalWidth(), 40);
    EXPECT_EQ(result.value().naturalHeight(), 30);
    const QImage& image = result.value().image();
    ASSERT_EQ(image.size(), QSize(40, 30));
    // JPEG is lossy: colours within a margin.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    EXPECT_TRUE(near(image.pixelColor(20, 2), Qt::red)) << "top";
    EXPECT_TRUE(near(image.pixelColor(20, 27), Qt::blue)) << "bottom";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadsEveryFormat,
    testing::Values(
        FormatCase{"photo.jpg", [](const QImage& i) { return encoded(i, "JPG", 95); }},
        FormatCase{"anim.gif", [](const QImage& i) { return gif(i); }},
        FormatCase{"paint.bmp", [](const QImage& i) { return encoded(i, "BMP"); }},
        FormatCase{"scan.tif", [](const QImage& i) { return encoded(i, "TIFF"); }},
        FormatCase{"png-named.gif", [](const QImage& i) { return encoded(i, "PNG"); }},
        FormatCase{"plain.tga", [](const QImage& i) { return targa(i, false, false); }},
        FormatCase{"footer.tga", [](const QImage& i) { return targa(i, false, true); }},
        FormatCase{"runs.tga", [](const QImage& i) { return targa(i, true, false); }},
        FormatCase{"runs-footer.tga", [](const QImage& i) { return targa(i, true, true); }},
        FormatCase{"soft.pic", [](const QImage& i) { return softimagePic(i); }},
        FormatCase{"jpeg-named.tga", [](const QImage& i) { return encoded(i, "JPG", 95); }}),
    caseName);

// libtiff writes to files: its pictures are handed over as the bytes it wrote.
std::string tiffBytes(const std::function<void(const std::string&)>& write) {
    testing_support::TempTree tree;
    const std::string path = tree.file("written.tif");
    write(path);
    return testing_support::readBytes(path);
}
std::string tiledPlanar16BitTiff(const QImage& image, uint16_t orientation) {
    return tiffBytes(
        [&](const std::string& p) { writeTiledPlanar16BitTiff(p, image, orientation); });
}
std::string stripTiff(const QImage& image, uint16_t bits, uint16_t format, uint16_t photometric,
                      bool planar) {
    return tiffBytes(
        [&](const std::string& p) { writeStripTiff(p, image, bits, format, photometric, planar); });
}

QImage withAlpha(const QImage& image, int alpha) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            out.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), alpha));
        }
    }
    return out;
}

// Layouts other programs write that a reader easily gets wrong: each shows its four quadrants
// where they belong, in their colours, opaque.
class LoadsWhatOtherProgramsWrite : public testing::TestWithParam<FormatCase> {};

TEST_P(LoadsWhatOtherProgramsWrite, QuadrantsInPlaceAndInColour) {
    testing_support::TempTree tree;
    const QImage source = quadrants(40, 30);
    const std::string path = tree.file(GetParam().name, GetParam().bytes(source));

    const base::Result<system::Picture> result =
        formats::InProcessLoader().load(path, kScreenW, kScreenH);

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().naturalWidth(), 40);
    EXPECT_EQ(result.value().naturalHeight(), 30);
    const QImage image = result.value().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(40, 30));
    for (const QPoint at : {QPoint(5, 5), QPoint(35, 5), QPoint(5, 25), QPoint(35, 25)}) {
        const int grey = qGray(source.pixel(at));
        const QColor want = GetParam().grey ? QColor(grey, grey, grey) : source.pixelColor(at);
        const QColor got = image.pixelColor(at);
        EXPECT_EQ(result.value().image().pixelColor(at).alpha(), 255)
            << "at " << at.x() << ", " << at.y();
        EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                      std::abs(got.blue() - want.blue()),
                  6)
            << "at " << at.x() << ", " << at.y() << ": " << qPrintable(got.name());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LoadsWhatOtherProgramsWrite,
    testing::Values(
        FormatCase{"top-down.bmp",
                   [](const QImage& i) { return bmp(i, {.infoSize = 40, .topDown = true}); }},
        FormatCase{"v5-bit-fields.bmp",
                   [](const QImage& i) {
                       return bmp(i, {124, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false});
                   }},
        FormatCase{"52-byte-header-bit-fields.bmp",
                   [](const QImage& i) {
                       return bmp(i, {52, 32, {0xFF, 0xFF00, 0xFF0000}, true});
                   }},
        FormatCase{"11-11-10.bmp",
                   [](const QImage& i) {
                       return bmp(i, {40, 32, {0xFFE00000, 0x001FFC00, 0x000003FF}, false});
                   }},
        FormatCase{"5-6-5.bmp",
                   [](const QImage& i) {
                       return bmp(i, {56, 16, {0xF800, 0x07E0, 0x001F}, false});
                   }},
        // A writer that never filled in its alpha: every alpha 0 means no alpha.
        FormatCase{
            "alpha-mask-all-zero.bmp",
            [](const QImage& i) {
                return bmp(withAlpha(i, 0), {124, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false});
            }},
        FormatCase{"right-to-left.tga", [](const QImage& i) { return targaRightToLeft(i); }},
        FormatCase{"map-from-entry-200.tga",
                   [](const QImage& i) { return targaMappedFrom(i, 200); }},
        FormatCase{"id-and-map-from-entry-200.tga",
                   [](const QImage& i) { return targaMappedFrom(i, 200, "made by lumora"); }},
        FormatCase{"tiled-planar-16-bit.tif",
                   [](const QImage& i) { return tiledPlanar16BitTiff(i, ORIENTATION_TOPLEFT); }},
        FormatCase{"turned-tiled-planar-16-bit.tif",
                   [](const QImage& i) { return tiledPlanar16BitTiff(i, ORIENTATION_RIGHTTOP); }},
        FormatCase{"transposed-tiled-planar-16-bit.tif",
                   [](const QImage& i) { return tiledPlanar16BitTiff(i, ORIENTATION_LEFTTOP); }},
        FormatCase{"12-bit.tif",
                   [](const QImage& i) {
                       return stripTiff(i, 12, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB, false);
                   }},
        FormatCase{"12-bit-min-is-white.tif",
                   [](const QImage& i) {
                       return stripTiff(i, 12, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISWHITE, false);
                   },
                   true},
        FormatCase{"16-bit-signed.tif",
                   [](const QImage& i) {
                       return stripTiff(i, 16, SAMPLEFORMAT_INT, PHOTOMETRIC_RGB, false);
                   }},
        FormatCase{"32-bit-float.tif",
                   [](const QImage& i) {
                       return stripTiff(i, 32, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB, false);
                   }},
        FormatCase{"16-bit-cmyk-planar.tif",
                   [](const QImage& i) {
                       return stripTiff(i, 16, SAMPLEFORMAT_UINT, PHOTOMETRIC_SEPARATED, true);
                   }}),
    caseName);

// An 8-bit run-length BMP, palette (10, 20, 30) then red, whose first `codedRows` rows from the
// bottom are red and whose end-of-picture code comes before the rest.
std::string runLengthBmp(int width, int height, int codedRows) {
    std::string rle;
    for (int row = 0; row < codedRows; ++row) {
        for (int left = width; left > 0; left -= 255) {
            rle += {static_cast<char>(std::min(left, 255)), '\1'};
        }
        rle += {'\0', '\0'};  // end of row
    }
    rle += {'\0', '\1'};  // end of picture
    std::string out = "BM";
    detail::putLittle(out, static_cast<uint32_t>(62 + rle.size()), 4);
    detail::putLittle(out, 0, 4);
    detail::putLittle(out, 62, 4);
    detail::putLittle(out, 40, 4);
    detail::putLittle(out, static_cast<uint32_t>(width), 4);
    detail::putLittle(out, static_cast<uint32_t>(height), 4);
    detail::putLittle(out, 1, 2);
    detail::putLittle(out, 8, 2);
    detail::putLittle(out, 1, 4);  // run-length coded, 8 bits
    detail::putLittle(out, static_cast<uint32_t>(rle.size()), 4);
    detail::putLittle(out, 0, 4);  // resolution
    detail::putLittle(out, 0, 4);
    detail::putLittle(out, 2, 4);  // colours used
    detail::putLittle(out, 0, 4);
    out += {30, 20, 10, 0, 0, 0, static_cast<char>(255), 0};  // blue, green, red, unused
    return out + rle;
}

// Pixels a run-length BMP skips show the palette's first colour, never what the memory held
// before: here, a red picture of the same size decoded just before.
TEST(PictureLoader, PixelsARunLengthBmpSkipsTakeThePalettesFirstColour) {
    testing_support::TempTree tree;
    const std::string whole = tree.file("whole.bmp", runLengthBmp(200, 100, 100));
    const std::string half = tree.file("half.bmp", runLengthBmp(200, 100, 50));
    for (int round = 0; round < 3; ++round) {
        {
            const base::Result<system::Picture> red = formats::InProcessLoader().load(whole);
            ASSERT_TRUE(red.ok()) << red.error();
            ASSERT_EQ(red.value().image().pixelColor(100, 10), QColor(255, 0, 0));
        }  // its memory is free for the next picture

        const base::Result<system::Picture> result = formats::InProcessLoader().load(half);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result.value().image().pixelColor(100, 90), QColor(255, 0, 0)) << "coded";
        EXPECT_EQ(result.value().image().pixelColor(100, 10), QColor(10, 20, 30)) << "skipped";
    }
}

TEST(PictureLoader, RefusesWhatIsNoPicture) {
    testing_support::TempTree tree;
    formats::InProcessLoader loader;
    for (const std::string& bytes :
         {std::string("hello, this is text"), std::string(), std::string(18, '\0'),
          std::string("\x53\x80\xF6\x34") + std::string(200, '\x01')}) {
        const base::Result<system::Picture> result =
            loader.load(tree.file("x.tga", bytes), kScreenW, kScreenH);
        EXPECT_FALSE(result.ok()) << bytes.size() << " bytes";
        EXPECT_FALSE(result.error().empty());
    }
    EXPECT_FALSE(loader.load(tree.folder("folder.jpg")).ok());
    EXPECT_FALSE(loader.load(tree.path("missing.jpg")).ok());
}

// Big photos, made cheaply: flat grey at low quality encodes fast and small.
class BigPhotos : public testing::Test {
  protected:
    std::string jpeg(const std::string& name, int w, int h) {
        QImage image(w, h, QImage::Format_Grayscale8);
        image.fill(128);
        return tree.file(name, encoded(image, "JPG", 10));
    }
    testing_support::TempTree tree;
};

TEST_F(BigPhotos, DecodeReducedToTheScreenKeepingTheNaturalSize) {
    struct Case {
        int w, h;
        QSize shown;
    };
    for (const Case& c : {Case{7200, 5000, {1555, 1080}}, Case{10240, 6840, {1617, 1080}},
                          Case{20000, 100, {1920, 10}}}) {
        const std::string path = jpeg("big.jpg", c.w, c.h);
        base::Result<system::Picture> result = base::Failure{};
        const long growthKb = testing_support::peakGrowthKb(
            [&] { result = formats::InProcessLoader().load(path, kScreenW, kScreenH); });
        ASSERT_TRUE(result.ok()) << c.w << "x" << c.h << ": " << result.error();
        EXPECT_EQ(result.value().naturalWidth(), c.w);
        EXPECT_EQ(result.value().naturalHeight(), c.h);
        EXPECT_EQ(result.value().image().size(), c.shown);
        // A full decode would take w*h*4 bytes: 144 MB and more.
        EXPECT_LT(growthKb, 64 * 1024) << c.w << "x" << c.h;
    }
}

TEST(PictureLoader, HeaderClaimingAHugeSizeIsRefusedWithoutAllocatingIt) {
    testing_support::TempTree tree;
    const std::pair<const char*, std::string> files[] = {
        {"huge.jpg", jpegClaiming(60000, 60000)},
        {"huge-png.gif", pngClaiming(60000, 60000)},
        {"huge.tga", tgaClaiming(60000, 60000)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = tree.file(name, bytes);
        for (int bound : {0, kScreenW}) {
            base::Result<system::Picture> result = base::Failure{};
            const long growthKb = testing_support::peakGrowthKb(
                [&] { result = formats::InProcessLoader().load(path, bound, bound); });
            EXPECT_FALSE(result.ok()) << name << " bound " << bound;
            EXPECT_LT(growthKb, 32 * 1024) << name << " bound " << bound;
        }
    }
}

// The rule is a lower bound: a file holding exactly the fewest bytes its claim needs loads, one
// byte less is refused, and so are the fuzzing findings, before their pixels are allocated.
TEST(PictureLoader, FileTooShortForItsClaimedSizeIsRefused) {
    testing_support::TempTree tree;
    QImage solid(256, 2, QImage::Format_RGB32);
    solid.fill(Qt::green);
    QImage strip(129, 1, QImage::Format_RGB32);
    strip.fill(Qt::green);
    const std::string rows = encodedPicture(255, 3, "BMP");  // 24-bit rows of 765 + 3 bytes
    // Rows of 9 bits: 2 bytes, padded to 4; whole bytes and packets round up, never down.
    QImage nineBits(9, 3, QImage::Format_Mono);
    nineBits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    nineBits.fill(1);
    const std::string bitRows = encoded(nineBits, "BMP");
    ASSERT_EQ(bitRows[28], 1) << "written with 1 bit a pixel";
    // Bit fields of 16 bits: rows of 6 bytes, padded to 8.
    const std::string bitFieldRows = bmp(quadrants(3, 2), {40, 16, {0xF800, 0x07E0, 0x001F}});
    const std::pair<const char*, std::string> exact[] = {
        {"runs.tga", targa(solid, true, false)},  // four packets of 128 pixels: 18 + 4 * 4 bytes
        {"two-packets.tga", targa(strip, true, false)},  // 128 pixels and 1: 18 + 2 * 4 bytes
        {"plain.tga", targa(solid, false, false)},
        {"plain.pic", softimagePic(solid)},
        {"last-row-unpadded.bmp", rows.substr(0, rows.size() - 3)},
        {"1-bit-last-row-unpadded.bmp", bitRows.substr(0, bitRows.size() - 2)},
        {"bit-fields-last-row-unpadded.bmp", bitFieldRows.substr(0, bitFieldRows.size() - 2)},
        {"15-bit-map.tga", targaMappedFrom(quadrants(8, 2), 0, {}, 15)},  // 4 entries of 2 bytes
    };
    for (const auto& [name, bytes] : exact) {
        const base::Result<system::Picture> whole =
            formats::InProcessLoader().load(tree.file(name, bytes));
        EXPECT_TRUE(whole.ok()) << name << ": " << whole.error();
        const base::Result<system::Picture> cut =
            formats::InProcessLoader().load(tree.file(name, bytes.substr(0, bytes.size() - 1)));
        EXPECT_FALSE(cut.ok()) << name;
        EXPECT_EQ(cut.error(), "too short for the size its header claims") << name;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LUMORA_FUZZ_FINDINGS)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        base::Result<system::Picture> result = base::Failure{};
        const long growthKb = testing_support::peakGrowthKb([&] {
            result = formats::InProcessLoader().load(entry.path().string(), kScreenW, kScreenH);
        });
        EXPECT_FALSE(result.ok()) << entry.path();
        EXPECT_LT(growthKb, 16 * 1024) << entry.path();
    }
}

// A progressive JPEG's decoder holds every coefficient of the frame, whatever size it is shown
// at: one whose file cannot give each block's DC its one bit is refused before that is allocated
// (30000 x 5000, within what a reduced decode may show, needs 440 KB; the file holds 16 x 16);
// a real one loads, and a baseline frame makes no such claim.
TEST(PictureLoader, ProgressiveJpegTooShortForItsFrameIsRefused) {
    testing_support::TempTree tree;
    const std::string real = progressiveJpeg(64, 48);
    ASSERT_EQ(static_cast<unsigned char>(real[3]), 0xE0u) << "starts with its JFIF segment";
    const base::Result<system::Picture> shown =
        formats::InProcessLoader().load(tree.file("real.jpg", real), 32, 32);
    EXPECT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(shown.value().naturalWidth(), 64);

    // libjpeg passes over stray bytes between segments, and so must the rule.
    std::string afterStrayBytes = jpegClaiming(30000, 5000, true);
    afterStrayBytes.insert(20, std::string("\0\0", 2));  // right after the JFIF segment
    for (const std::string& claim : {jpegClaiming(30000, 5000, true), afterStrayBytes}) {
        const std::string claiming = tree.file("claim.jpg", claim);
        base::Result<system::Picture> refused = base::Failure{};
        const long growthKb = testing_support::peakGrowthKb(
            [&] { refused = formats::InProcessLoader().load(claiming, kScreenW, kScreenH); });
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "too short for the size its header claims");
        EXPECT_LT(growthKb, 16 * 1024);
    }

    const base::Result<system::Picture> baseline =
        formats::InProcessLoader().load(tree.file("baseline.jpg", jpegClaiming(30000, 5000)));
    EXPECT_NE(baseline.error(), "too short for the size its header claims");
}

TEST(PictureLoader, ReducedDecodeMatchesFullDecodeThenSmoothScale) {
    // Detail at every scale: a gradient with a fine pattern over it.
    QImage photo(2400, 1600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int fine = ((x * 7 + y * 13) % 32);
            row[x] = qRgb((x / 10 + fine) & 0xFF, (y / 7 + fine) & 0xFF, ((x + y) / 16) & 0xFF);
        }
    }
    testing_support::TempTree tree;
    const std::string path = tree.file("photo.jpg", encoded(photo, "JPG", 90));

    const base::Result<system::Picture> reduced = formats::InProcessLoader().load(path, 800, 600);
    const base::Result<system::Picture> full = formats::InProcessLoader().load(path);
    ASSERT_TRUE(reduced.ok() && full.ok());
    const QImage a = reduced.value().image().convertToFormat(QImage::Format_RGB32);
    const QImage b = full.value()
                         .image()
                         .scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), QSize(800, 533));
    EXPECT_GE(picture_compare::psnr(a, b), 40.0);
}

TEST(DecodePlan, FitsDownNeverUpAndBoundsTheBuffer) {
    struct Case {
        QSize natural;
        int maxW, maxH;
        bool reducible;
        QSize target;
        bool allowed;
    };
    const Case cases[] = {
        {{6000, 4000}, 1920, 1080, true, {1620, 1080}, true},
        {{64, 48}, 1920, 1080, true, {64, 48}, true},  // never enlarged
        {{64, 48}, 0, 0, false, {64, 48}, true},       // no bound
        {{20000, 100}, 1920, 1080, true, {1920, 10}, true},
        {{60000, 60000}, 1920, 1080, true, {1080, 1080}, false},  // 1/8 is still 56 MP
        {{60000, 60000}, 0, 0, true, {60000, 60000}, false},
        {{7200, 5000}, 1920, 1080, false, {1555, 1080}, true},    // 36 MP whole: allowed
        {{10240, 6840}, 1920, 1080, false, {1617, 1080}, false},  // 70 MP whole: too much
        {{10240, 6840}, 1920, 1080, true, {1617, 1080}, true},
        // 1/8 is 5000 x 50, over five times the 1920 x 19 shown: only the floor lets it through.
        {{40000, 400}, 1920, 1080, true, {1920, 19}, true},
    };
    for (const Case& c : cases) {
        const formats::DecodePlan plan =
            formats::planDecode(c.natural, c.maxW, c.maxH, c.reducible);
        EXPECT_EQ(plan.target, c.target) << c.natural.width() << "x" << c.natural.height();
        EXPECT_EQ(plan.allowed, c.allowed) << c.natural.width() << "x" << c.natural.height();
    }
}

}  // namespace
