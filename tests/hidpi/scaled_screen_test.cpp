// The slideshow on a screen scaled by 2 (QT_SCALE_FACTOR=2): pictures are decoded at device
// pixels and must reach the window pixel for pixel, fitted and centred, with no second scaling.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cmath>

#include "slideshow/slideshow_fixture.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace {

using testing_support::SlideshowTest;

constexpr int kScreenWidthPx = 640;  // logical pixels: 1280 x 960 device pixels
constexpr int kScreenHeightPx = 480;

double scaleFactor() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// A checkerboard of `cell` x `cell` squares, black and white: any resampling greys it.
QImage checkerboard(int width, int height, int cell) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = ((x / cell + y / cell) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return image;
}

// Pixels of the window that differ from `picture` drawn at `at` on black.
int wrongPixels(const QImage& window, const QImage& picture, QPoint at) {
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QPoint p = QPoint(x, y) - at;
            const QRgb want = expected.rect().contains(p) ? expected.pixel(p) : qRgb(0, 0, 0);
            wrong += window.pixel(x, y) != want;
        }
    }
    return wrong;
}

// Neither black nor white: what smoothing a black and white picture leaves behind.
int greyPixels(const QImage& window) {
    int grey = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QRgb c = window.pixel(x, y) & 0xffffff;
            grey += c != 0 && c != 0xffffff;
        }
    }
    return grey;
}

TEST(ScaledScreen, PrimaryScreenCountsTwipsInLogicalPixels) {
    ASSERT_DOUBLE_EQ(scaleFactor(), 2.0) << "run with QT_SCALE_FACTOR=2 (ctest sets it)";
    const QScreen* qs = QGuiApplication::primaryScreen();
    const system::Screen s = system::Screen::primary();
    EXPECT_FLOAT_EQ(s.devicePixelRatio, 2.0f);
    EXPECT_FLOAT_EQ(s.twipsPerPixel, static_cast<float>(1440.0 / qs->logicalDotsPerInch()));
    EXPECT_FLOAT_EQ(s.widthTwips, static_cast<float>(qs->geometry().width()) * s.twipsPerPixel);
    EXPECT_EQ(s.toPixels(s.widthTwips), qs->geometry().width());
    EXPECT_EQ(s.toDevicePixels(s.widthTwips), 2 * qs->geometry().width());
}

// A 640 x 480 screen at the primary screen's logical dpi and scale factor.
class ScaledSlideshow : public SlideshowTest {
  protected:
    ScaledSlideshow() {
        const float dpi =
            static_cast<float>(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        env.screen = system::Screen::fromPixels(kScreenWidthPx, kScreenHeightPx, dpi);
        env.screen.devicePixelRatio = static_cast<float>(scaleFactor());
    }

    // Shows `picture` (saved lossless, as a BMP the scan picks up) as the first slide, captions
    // off, and grabs the window in device pixels.
    QImage showAndGrab(const QImage& picture) {
        picture.save(QString::fromStdString(tree.path("pictures/picture.bmp")));
        slideshow::FrmMain& show = open();
        show.showProgress = slideshow::FrmMain::kFalse;
        afterSlide(7000);
        const QPixmap grabbed = ui::widgetOf(show.form)->grab();
        EXPECT_DOUBLE_EQ(grabbed.devicePixelRatio(), 2.0);
        return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    }
};

struct Placement {
    const char* name;
    QSize natural;  // device pixels; the screen is 1280 x 960
    QSize shown;    // device pixels after fitting: the natural size or exactly half of it
};

// Each picture is a checkerboard whose squares shrink to single device pixels once it is fitted
// (2 x 2 squares for a picture decoded at half size). The window must show exactly that, centred
// on black to within the rounding of twips to whole logical pixels (one device pixel).
TEST_F(ScaledSlideshow, PictureIsFittedAndCentredPixelForPixel) {
    ASSERT_DOUBLE_EQ(scaleFactor(), 2.0) << "run with QT_SCALE_FACTOR=2 (ctest sets it)";
    const Placement cases[] = {
        {"wide: black bands above and below", {2560, 1440}, {1280, 720}},
        {"tall: black bands left and right", {1440, 1920}, {720, 960}},
        {"exactly twice the screen", {2560, 1920}, {1280, 960}},
        {"odd shown height: no whole number of logical pixels", {2560, 1442}, {1280, 721}},
        {"odd shown width", {1442, 1920}, {721, 960}},
        {"smaller than the screen: one picture pixel to one device pixel",
         {1001, 701},
         {1001, 701}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        testing_support::TestPlatform::flushDeletes();
        const int cell = c.natural.width() / c.shown.width();
        const QImage grabbed =
            showAndGrab(checkerboard(c.natural.width(), c.natural.height(), cell));
        ASSERT_EQ(grabbed.size(), QSize(2 * kScreenWidthPx, 2 * kScreenHeightPx));

        const QImage& decoded = window->imgPictures.picture().image();
        ASSERT_EQ(decoded.size(), c.shown) << "decoded at the size it is shown";
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                  checkerboard(c.shown.width(), c.shown.height(), 1))
            << "decoding keeps the pattern sharp";

        // Centred to within the rounding of twips to whole logical pixels: one device pixel.
        const QPointF ideal((grabbed.width() - c.shown.width()) / 2.0,
                            (grabbed.height() - c.shown.height()) / 2.0);
        int best = grabbed.width() * grabbed.height();
        QPoint bestAt;
        for (int y = static_cast<int>(std::ceil(ideal.y() - 1)); y <= ideal.y() + 1; ++y) {
            for (int x = static_cast<int>(std::ceil(ideal.x() - 1)); x <= ideal.x() + 1; ++x) {
                const int wrong = wrongPixels(grabbed, decoded, QPoint(x, y));
                if (wrong < best) {
                    best = wrong;
                    bestAt = QPoint(x, y);
                }
            }
        }
        EXPECT_EQ(best, 0) << "best placement at " << bestAt.x() << "," << bestAt.y()
                           << "; grey pixels in the window: " << greyPixels(grabbed);
    }
}

}  // namespace
