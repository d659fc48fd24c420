/*
 * Reads screenshots for the tests: colour and text pixel tests, bounding boxes of matching pixels,
 * the expected rectangle of a fitted picture, and gtest assertions comparing measured boxes with
 * expected ones. Every box search goes through one template that scans a region clipped to the
 * image and grows a box around each pixel a predicate accepts. The assertions return
 * AssertionResult, so a failing test prints where something was found and where it was expected.
 */
#include "screen_checks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace e2e {

// Each channel is compared on its own: with tolerance 40, (230,20,30) is near (255,0,0), since 25,
// 20 and 30 are all at most 40.
bool near(QRgb pixel, const QColor& colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

bool isTextPixel(QRgb pixel) {
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    // Grey or white means the darkest channel is at least 60 and the channels lie within 40 of
    // each other: (200,190,180) passes, while (200,100,100) and (30,30,30) do not.
    return low >= 60 && high - low <= 40;
}

namespace {

template <class Matches>
QRect boxOf(const QImage& shot, const QRect& region, Matches matches) {
    // Clipping keeps scan lines in range, so a region partly off the image is scanned only where
    // it overlaps.
    const QRect r = region & shot.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (matches(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right stays -1 only when nothing matched, giving a null QRect; the corner constructor
    // includes both corner pixels.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QRect boundingBox(const QImage& shot, const QColor& colour, const QRect& region) {
    return boxOf(shot, region, [&](QRgb p) { return near(p, colour); });
}

QRect boundingBox(const QImage& shot, const QColor& colour) {
    return boundingBox(shot, colour, shot.rect());
}

QRect boundingBoxOfOthers(const QImage& shot, const QColor& colour, const QRect& region) {
    return boxOf(shot, region, [&](QRgb p) { return !near(p, colour); });
}

bool isPlain(const QImage& shot, const QRect& region, const QColor& colour) {
    // A region with no overlap scans no pixels and yields a null box, so it counts as plain.
    return boxOf(shot, region, [&](QRgb p) { return !near(p, colour); }).isNull();
}

QRect textBox(const QImage& shot, const QRect& region) {
    return boxOf(shot, region, isTextPixel);
}

// Width is fitted first, then height on the shrunk size, and nothing is scaled up. On 1280x1024,
// 2560x1600 becomes 1280x800 at (0,112), and 1000x2048 becomes 500x1024 at (390,0).
QRectF fittedRect(QSize natural, QSize screen) {
    double w = natural.width();
    double h = natural.height();
    if (w > screen.width()) {
        h = h * screen.width() / w;
        w = screen.width();
    }
    if (h > screen.height()) {
        w = w * screen.height() / h;
        h = screen.height();
    }
    return {(screen.width() - w) / 2, (screen.height() - h) / 2, w, h};
}

::testing::AssertionResult isWithinAPixel(const QRect& measured, const QRect& expected) {
    const bool near = std::abs(measured.left() - expected.left()) <= 1 &&
                      std::abs(measured.top() - expected.top()) <= 1 &&
                      std::abs(measured.right() - expected.right()) <= 1 &&
                      std::abs(measured.bottom() - expected.bottom()) <= 1;
    // A null measured box fails here through isValid and is reported as found nowhere.
    if (measured.isValid() && near) {
        return ::testing::AssertionSuccess();
    }
    auto text = [](const QRect& r) {
        return QString("x %1..%2, y %3..%4")
            .arg(r.left())
            .arg(r.right())
            .arg(r.top())
            .arg(r.bottom())
            .toStdString();
    };
    return ::testing::AssertionFailure()
           << "found at " << (measured.isValid() ? text(measured) : "nowhere") << ", expected at "
           << text(expected);
}

::testing::AssertionResult isPlacedAt(const QRect& measured, const QRectF& expected, QSize screen) {
    // Edges as pixel boundaries: a box of pixels 10..19 runs from 10 to 20.
    const double left = measured.left();
    const double top = measured.top();
    // right() is the last pixel, so adding 1 gives the boundary that fittedRect's edges use.
    const double right = measured.right() + 1;
    const double bottom = measured.bottom() + 1;
    const double marginLeft = left;
    const double marginRight = screen.width() - right;
    const double marginTop = top;
    const double marginBottom = screen.height() - bottom;
    const bool edgesOk =
        std::abs(left - expected.left()) <= 1 && std::abs(top - expected.top()) <= 1 &&
        std::abs(right - expected.right()) <= 1 && std::abs(bottom - expected.bottom()) <= 1;
    // Expected x 140..1140 on 1280 but measured 141..1141 passes the edge test, yet the margins
    // are 141 and 139, two apart, so it fails.
    const bool centred =
        std::abs(marginLeft - marginRight) <= 1 && std::abs(marginTop - marginBottom) <= 1;
    if (measured.isValid() && edgesOk && centred) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "picture drawn at x " << left << ".." << right << ", y " << top << ".." << bottom
           << " (margins left/right " << marginLeft << "/" << marginRight << ", top/bottom "
           << marginTop << "/" << marginBottom << "); expected x " << expected.left() << ".."
           << expected.right() << ", y " << expected.top() << ".." << expected.bottom();
}

}  // namespace e2e
