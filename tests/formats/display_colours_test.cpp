// Pictures in the screen's colours: profiled pictures converted through the loader, reduced as
// the show decodes them; pictures without a usable profile left exactly as they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImageReader>
#include <functional>

#include "base/unique_fd.h"
#include "formats/display_colours.h"
#include "formats/picture_decoder.h"
#include "support/colour_fixtures.h"
#include "support/temp_tree.h"

using namespace lumora;

namespace {

using namespace colour_fixtures;

constexpr int kFewLevels = 4;

// Opens read-only with O_CLOEXEC; the descriptor is closed when fd goes out of scope, after
// decoding. Callers with no size limit pass zeros.
base::Result<system::Picture> decodeFile(const std::string& path, int maxWidth = 0,
                                         int maxHeight = 0) {
    const base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return formats::decodePictureFile(fd.get(), maxWidth, maxHeight);
}

// Pixel for pixel: QImage's own comparison also weighs the colour space it carries.
bool samePixels(const QImage& a, const QImage& b) {
    // Comparing sizes first keeps every pixel() read inside b.
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Each case stores the colour patches in one profile, through one writer and pixel format, and
// checks them after a reduced decode.
struct ProfiledCase {
    const char* name;
    std::function<QColorSpace()> profile;
    const char* writer;
    QImage::Format format;
    QColor storedGreen;  // what sRGB green is in the profile: the fixture really is in it
    int tolerance = kFewLevels;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const ProfiledCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfiledPicture : public testing::TestWithParam<ProfiledCase> {};

TEST_P(ProfiledPicture, ShowsItsPatchesInSRgbWhenDecodedReduced) {
    const ProfiledCase& c = GetParam();
    const QColorSpace profile = c.profile();
    // The profile is read from colord's data files; it is invalid when they are absent.
    ASSERT_TRUE(profile.isValid()) << "colord-data installed? (scripts/install-deps.sh test)";
    testing_support::TempTree tree;
    const std::string path = tree.file(c.name, encoded(patchesIn(profile, c.format), c.writer));
    const QImage stored = QImageReader(QString::fromStdString(path)).read();
    // The stored file must carry the profile, or the decoder would have nothing to convert from.
    ASSERT_EQ(stored.colorSpace(), profile) << "the writer embeds the profile";
    // Green read back without conversion must match its value in the profile, proving the patches
    // really were stored in it and not as sRGB.
    ASSERT_LE(colourDistance(patchColour(stored, kGreen), c.storedGreen), kFewLevels)
        << patchColour(stored, kGreen).name().toStdString();

    const QSize full = stored.size();
    // Half the width and height, so the decoder reduces the picture and must still convert its
    // colours.
    const base::Result<system::Picture> result =
        decodeFile(path, full.width() / 2, full.height() / 2);

    ASSERT_TRUE(result.ok()) << result.error();
    const QImage& shown = result.value().image();
    EXPECT_EQ(shown.size(), full / 2) << "decoded reduced";
    // Every patch must come back near its sRGB colour, within the case's tolerance.
    for (int i = 0; i < int(kPatches.size()); ++i) {
        EXPECT_LE(colourDistance(patchColour(shown, i), kPatches[size_t(i)].srgb), c.tolerance)
            << kPatches[size_t(i)].name << " came out "
            << patchColour(shown, i).name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfiledPicture,
    testing::Values(
        ProfiledCase{"adobe.jpg",
                     [] { return QColorSpace::fromIccProfile(colordProfile("AdobeRGB1998.icc")); },
                     "JPG", QImage::Format_RGB32, QColor(144, 255, 60)},
        // The TIFF reader attaches the file's ICC tag (TIFFTAG_ICCPROFILE) to the picture and
        // converts all 16 bits: cut to 8 first, pure blue came out as (8, 0, 255).
        ProfiledCase{"prophoto16.tif",
                     [] { return QColorSpace::fromIccProfile(colordProfile("ProPhotoRGB.icc")); },
                     "TIFF", QImage::Format_RGBX64, QColor(138, 237, 78)},
        // Stored red, shown green.
        ProfiledCase{"swapped.jpg", [] { return swappedRedGreen(); }, "JPG", QImage::Format_RGB32,
                     QColor(255, 0, 0)}),
    [](const testing::TestParamInfo<ProfiledCase>& info) {
        // gtest names take no dots, so "adobe.jpg" becomes "adobe".
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// With a screen whose profile swaps red and green, only a picture that carries a profile moves.
class OnASwappedScreen : public testing::Test {
  protected:
    void SetUp() override {
        // Every test here runs with a screen profile that swaps red and green; TearDown sets empty
        // bytes, which brings the screen back to sRGB for other tests.
        ASSERT_TRUE(formats::setDisplayProfile(swappedRedGreen().iccProfile()));
    }
    void TearDown() override { formats::setDisplayProfile({}); }
    testing_support::TempTree tree;
};

TEST_F(OnASwappedScreen, OnlyPicturesWithAUsableProfileAreConverted) {
    QImage red(kPatchSide, kPatchSide, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string untagged = encoded(red, "JPG");
    // The untagged picture decoded under the swapped screen is the baseline for the cases that
    // must stay unchanged.
    const QImage asStored = decodeFile(tree.file("untagged.jpg", untagged)).value().image();
    ASSERT_FALSE(asStored.isNull());
    QImage tagged = red;
    // Tagging it as sRGB makes the JPEG writer embed a profile, so the decoder has one to convert
    // from.
    tagged.setColorSpace(QColorSpace::SRgb);
    struct Case {
        const char* name;
        std::string bytes;
        bool converted;
    };
    // The third case puts an ICC marker of 600 bytes that do not parse into the untagged file; it
    // must decode as if it had no profile.
    const Case cases[] = {
        {"no profile: taken as sRGB, left alone", untagged, false},
        {"sRGB profile", encoded(tagged, "JPG"), true},
        {"a profile that does not parse", withIccMarker(untagged, QByteArray(600, '\x5A')), false},
    };
    for (const Case& c : cases) {
        const base::Result<system::Picture> result = decodeFile(tree.file("p.jpg", c.bytes));
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
        const QImage& shown = result.value().image();
        // A converted picture stored red shows green on the swapped screen.
        if (c.converted) {
            EXPECT_LE(colourDistance(shown.pixelColor(8, 8), QColor(0, 255, 0)), kFewLevels)
                << c.name;
        } else {
            // Pixel for pixel, since the converted and unconverted images may carry different
            // colour spaces.
            EXPECT_TRUE(samePixels(shown, asStored)) << c.name;
        }
    }
}

TEST(DisplayProfile, IsSRgbUnlessAProfileParses) {
    // Bytes that do not parse are refused, and the screen stays sRGB.
    EXPECT_FALSE(formats::setDisplayProfile(QByteArray(4000, '\x7F')));
    EXPECT_EQ(formats::displayColourSpace(), QColorSpace(QColorSpace::SRgb));
    // A parsed profile counts as the matching built-in colour space.
    EXPECT_TRUE(formats::setDisplayProfile(colordProfile("AdobeRGB1998.icc")));
    EXPECT_EQ(formats::displayColourSpace(), QColorSpace(QColorSpace::AdobeRgb));
    // Empty bytes are accepted and clear the profile back to sRGB.
    EXPECT_TRUE(formats::setDisplayProfile({}));
    EXPECT_EQ(formats::displayColourSpace(), QColorSpace(QColorSpace::SRgb));
}

// Formats whose pixels are not plain RGB: a colour table is converted as a table; grey pixels
// become RGB, since a profile may tint them; an alpha mask has no colours to convert.
TEST(ConvertColours, FormatsWithoutPlainRgbPixels) {
    const QColorSpace proPhoto = QColorSpace::fromIccProfile(colordProfile("ProPhotoRGB.icc"));
    struct Case {
        QImage::Format format;
        QColorSpace from;
        QColor stored;
        QImage::Format shownFormat;
        QColor shown;
    };
    // Indexed8 keeps its format with a converted table (red to green); grey formats widen to RGB32
    // or RGBX64, ProPhoto grey 128 coming out as 146; Alpha8 keeps its format and alpha 100.
    const Case cases[] = {
        {QImage::Format_Indexed8, swappedRedGreen(), Qt::red, QImage::Format_Indexed8, Qt::green},
        {QImage::Format_Grayscale8, proPhoto, QColor(128, 128, 128), QImage::Format_RGB32,
         QColor(146, 146, 146)},
        {QImage::Format_Grayscale16, proPhoto, QColor(128, 128, 128), QImage::Format_RGBX64,
         QColor(146, 146, 146)},
        {QImage::Format_Alpha8, proPhoto, QColor(0, 0, 0, 100), QImage::Format_Alpha8,
         QColor(0, 0, 0, 100)},
    };
    for (const Case& c : cases) {
        QImage image = QImage(4, 4, QImage::Format_ARGB32).convertToFormat(c.format);
        image.fill(c.stored);
        image.setColorSpace(c.from);
        // Converts in place to sRGB, so the format may change with the pixels.
        formats::convertColours(image, QColorSpace::SRgb);
        EXPECT_EQ(image.format(), c.shownFormat) << int(c.format);
        EXPECT_LE(colourDistance(image.pixelColor(1, 1), c.shown), 2) << int(c.format);
        // Alpha is checked exactly, apart from the colour distance, so a conversion must not lose
        // transparency.
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), c.shown.alpha()) << int(c.format);
    }
}

}  // namespace
