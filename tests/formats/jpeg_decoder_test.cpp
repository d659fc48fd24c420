// JPEGs decoded by the program's own reader: at the smallest M/8 scale that covers the fit, and
// otherwise as Qt's reader shows them (greys, colour, CMYK, the EXIF orientation, a file cut
// short), which is what every JPEG showed before.
#include <gtest/gtest.h>

#include <QImageReader>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/decode_plan.h"
#include "formats/in_process_loader.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_pictures.h"
#include "support/picture_compare.h"
#include "support/temp_tree.h"

using namespace lumora;
using picture_compare::largestDifference;
using picture_compare::psnr;

namespace {

// Smooth shapes, gradients and grain, as a camera photo has them; the waves are tabled by column
// and by row.
QImage photoLike(int w, int h) {
    const auto columns = static_cast<size_t>(w);
    std::vector<double> sin37(columns), cos29(columns), sin29(columns);
    for (int x = 0; x < w; ++x) {
        const double fx = static_cast<double>(x) / w;
        sin37[size_t(x)] = std::sin(fx * 37);
        cos29[size_t(x)] = std::cos(fx * 29);
        sin29[size_t(x)] = std::sin(fx * 29);
    }
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t state = 1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double fy = static_cast<double>(y) / h;
        const double cos23y = std::cos(fy * 23), cos29y = std::cos(fy * 29);
        const double sin29y = std::sin(fy * 29);
        const int g0 = static_cast<int>(100 + 70 * std::sin(fy * 19) + 50 * fy);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x);
            state = state * 1664525u + 1013904223u;
            const int grain = static_cast<int>((state >> 24) % 24) - 12;
            const int r = static_cast<int>(120 + 90 * sin37[i] * cos23y + 40.0 * x / w) + grain;
            const int b =
                static_cast<int>(90 + 80 * (cos29[i] * cos29y - sin29[i] * sin29y)) + grain;
            row[x] =
                qRgb(std::clamp(r, 0, 255), std::clamp(g0 + grain, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// What Qt's reader shows of the file, turned upright as it turns it.
QImage qtRead(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    return reader.read();
}

TEST(DecodePlan, DecodesAtTheSmallestEighthThatCoversTheFit) {
    struct Case {
        QSize natural;  // upright
        int maxW, maxH;
        int eighths;
        QSize decoded;
    };
    const Case cases[] = {
        {{4032, 3024}, 1920, 1080, 3, {1512, 1134}},  // 12 MP phone photo to 1440 x 1080
        {{6000, 4000}, 1920, 1080, 3, {2250, 1500}},  // 24 MP to 1620 x 1080
        {{8064, 6048}, 1920, 1080, 2, {2016, 1512}},  // 48 MP to 1440 x 1080
        {{3024, 4032}, 1920, 1080, 3, {1134, 1512}},  // the 12 MP photo turned: 810 x 1080
        // Turned, a wide picture is fitted by its height: 2/8, where fitting it unturned
        // (1920 x 320) would take 3/8.
        {{1000, 6000}, 1920, 1080, 2, {250, 1500}},
        {{1000, 1000}, 875, 875, 7, {875, 875}},  // 7/8 covers exactly
        {{1000, 1000}, 876, 876, 8, {1000, 1000}},
        {{999, 999}, 875, 875, 7, {875, 875}},  // 874.125 rounds up
        {{20000, 100}, 1920, 1080, 1, {2500, 13}},
        {{64, 48}, 1920, 1080, 8, {64, 48}},  // never enlarged
    };
    for (const Case& c : cases) {
        const formats::DecodePlan plan = formats::planDecode(c.natural, c.maxW, c.maxH, true);
        const QSize decoded = formats::scaledByEighths(c.natural, plan.eighths);
        EXPECT_EQ(plan.eighths, c.eighths) << c.natural.width() << "x" << c.natural.height();
        EXPECT_EQ(decoded, c.decoded) << c.natural.width() << "x" << c.natural.height();
        EXPECT_EQ(plan.decodePixels, int64_t{decoded.width()} * decoded.height());
        EXPECT_TRUE(plan.allowed);
    }
}

// Against Qt's full decode and a smooth scale, at 3/8, 5/8 and 7/8: scales a decoder that only
// halves cannot reach, with nothing, a little (one bilinear pass) or more (area averaging) left to
// reduce after the decode.
TEST(JpegDecoder, ReducedDecodeMatchesAFullDecodeThenSmoothScale) {
    testing_support::TempTree tree;
    const std::string path =
        tree.file("photo.jpg", crafted::encoded(photoLike(1600, 1200), "JPG", 90));
    const QImage full = qtRead(path);
    ASSERT_EQ(full.size(), QSize(1600, 1200));
    for (const QSize bounds :
         {QSize(600, 450), QSize(1000, 750), QSize(1380, 1035), QSize(820, 615), QSize(610, 458)}) {
        const base::Result<system::Picture> reduced =
            formats::InProcessLoader().load(path, bounds.width(), bounds.height());
        ASSERT_TRUE(reduced.ok()) << reduced.error();
        const QImage& shown = reduced.value().image();
        ASSERT_EQ(shown.size(), formats::fitWithin(full.size(), bounds.width(), bounds.height()));
        const QImage reference =
            full.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GE(psnr(shown, reference), 40.0) << bounds.width() << "x" << bounds.height();
    }
}

struct LayoutCase {
    const char* name;
    std::string (*bytes)();
};

// A failing case by its name, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class JpegLayouts : public testing::TestWithParam<LayoutCase> {};

// Decoded whole, every layout shows as Qt's reader shows it, in the same pixel format.
TEST_P(JpegLayouts, ShowAsQtsReaderShowsThem) {
    testing_support::TempTree tree;
    const std::string path = tree.file("p.jpg", GetParam().bytes());
    const QImage qt = qtRead(path);
    ASSERT_FALSE(qt.isNull());

    const base::Result<system::Picture> ours = formats::InProcessLoader().load(path);

    ASSERT_TRUE(ours.ok()) << ours.error();
    EXPECT_EQ(ours.value().image().format(), qt.format());
    EXPECT_EQ(largestDifference(ours.value().image(), qt), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegLayouts,
    testing::Values(LayoutCase{"colour", [] { return crafted::encodedPicture(67, 45, "JPG"); }},
                    LayoutCase{"grey",
                               [] {
                                   return crafted::encoded(
                                       photoLike(67, 45).convertToFormat(QImage::Format_Grayscale8),
                                       "JPG");
                               }},
                    LayoutCase{"progressive", [] { return crafted::progressiveJpeg(67, 45); }},
                    LayoutCase{"cmyk", [] { return jpeg_pictures::cmyk(67, 45, JCS_CMYK); }},
                    LayoutCase{"ycck", [] { return jpeg_pictures::cmyk(67, 45, JCS_YCCK); }}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Two components, which no colour layout names: Qt's reader shows nothing of it either, so no
// picture is lost by not falling back to it.
TEST(JpegDecoder, LayoutQtsReaderCannotShowIsRefused) {
    testing_support::TempTree tree;
    const std::vector<unsigned char> pixels(16 * 8 * 2, 100);
    const std::string path =
        tree.file("two.jpg", jpeg_pictures::encode(pixels, 16, 8, 2, JCS_UNKNOWN, JCS_UNKNOWN));
    ASSERT_TRUE(qtRead(path).isNull());

    const base::Result<system::Picture> result = formats::InProcessLoader().load(path);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "a JPEG colour layout this program cannot show");
}

// Every orientation a camera records, in both byte orders, stands upright as Qt's reader turns
// it, whole and decoded reduced.
TEST(JpegDecoder, TurnsEveryExifOrientationUpright) {
    testing_support::TempTree tree;
    const std::string stored = crafted::encoded(crafted::quadrants(96, 48), "JPG", 95);
    for (const bool bigEndian : {false, true}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string path = tree.file(
                "turned.jpg", jpeg_pictures::withOrientation(stored, orientation, bigEndian));
            const QImage qt = qtRead(path);
            const std::string label = std::to_string(orientation) + (bigEndian ? " MM" : " II");

            const base::Result<system::Picture> whole = formats::InProcessLoader().load(path);
            ASSERT_TRUE(whole.ok()) << label << ": " << whole.error();
            EXPECT_EQ(largestDifference(whole.value().image(), qt), 0) << label;
            EXPECT_EQ(whole.value().naturalWidth(), qt.width()) << label;

            const base::Result<system::Picture> reduced =
                formats::InProcessLoader().load(path, 24, 24);
            ASSERT_TRUE(reduced.ok()) << label << ": " << reduced.error();
            const QImage small = reduced.value().image();
            ASSERT_EQ(small.size(), formats::fitWithin(qt.size(), 24, 24)) << label;
            for (const double fx : {0.25, 0.75}) {
                for (const double fy : {0.25, 0.75}) {
                    const QColor want = qt.pixelColor(int(fx * qt.width()), int(fy * qt.height()));
                    const QColor got =
                        small.pixelColor(int(fx * small.width()), int(fy * small.height()));
                    EXPECT_LE(std::abs(want.red() - got.red()) +
                                  std::abs(want.green() - got.green()) +
                                  std::abs(want.blue() - got.blue()),
                              60)
                        << label << " at " << fx << ", " << fy;
                }
            }
        }
    }
}

// A file cut short shows what Qt's reader shows of it (the rows it holds, the rest grey), and
// where Qt's reader shows nothing it is refused with a reason.
TEST(JpegDecoder, FileCutShortShowsWhatQtsReaderShows) {
    testing_support::TempTree tree;
    for (const std::string& whole :
         {crafted::encodedPicture(160, 120, "JPG"), crafted::progressiveJpeg(160, 120),
          jpeg_pictures::cmyk(160, 120, JCS_YCCK)}) {
        for (const double kept : {0.05, 0.3, 0.5, 0.9}) {
            const auto bytes = static_cast<size_t>(kept * static_cast<double>(whole.size()));
            const std::string path = tree.file("cut.jpg", whole.substr(0, bytes));
            const QImage qt = qtRead(path);

            const base::Result<system::Picture> ours = formats::InProcessLoader().load(path);

            if (qt.isNull()) {
                EXPECT_FALSE(ours.ok()) << bytes << " bytes";
                EXPECT_FALSE(ours.error().empty());
            } else {
                ASSERT_TRUE(ours.ok()) << bytes << " bytes: " << ours.error();
                EXPECT_EQ(largestDifference(ours.value().image(), qt), 0) << bytes << " bytes";
            }
        }
    }
}

// Each scan walks the whole frame's coefficients: a file of thousands of tiny scans is refused
// rather than held for seconds (Qt's reader would go through them all).
TEST(JpegDecoder, ProgressiveFileOfThousandsOfScansIsRefused) {
    testing_support::TempTree tree;
    const std::string path = tree.file("scans.jpg", jpeg_pictures::thousandsOfScans(16, 16));
    ASSERT_FALSE(qtRead(path).isNull()) << "a well-formed file";

    const base::Result<system::Picture> result = formats::InProcessLoader().load(path);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "more than 1000 scans");
}

}  // namespace
