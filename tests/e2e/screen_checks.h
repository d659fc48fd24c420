#pragma once
// Reading a screenshot: where a colour lies, whether a region is plain, where caption text is,
// and where the fitting rule puts a picture.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

namespace e2e {

// Solid colours come back from JPEG and scaling a few steps off.
constexpr int kColourTolerance = 40;

bool near(QRgb pixel, const QColor& colour, int tolerance = kColourTolerance);
// Caption text is drawn grey or white, never in a picture's saturated colours.
bool isTextPixel(QRgb pixel);

// The smallest rectangle inside `region` holding every pixel near `colour`; null if none.
QRect boundingBox(const QImage& shot, const QColor& colour, const QRect& region);
QRect boundingBox(const QImage& shot, const QColor& colour);
// The same for every pixel that is not near `colour`.
QRect boundingBoxOfOthers(const QImage& shot, const QColor& colour, const QRect& region);
// True when every pixel of `region` is near `colour`.
bool isPlain(const QImage& shot, const QRect& region, const QColor& colour);
// The smallest rectangle holding every text pixel of `region`; null if none.
QRect textBox(const QImage& shot, const QRect& region);

// The fitting rule: natural size if it fits, else scaled down to fit keeping proportions, and
// centred on the screen.
QRectF fittedRect(QSize natural, QSize screen);

// Each edge of `measured` within a pixel of `expected`'s.
::testing::AssertionResult isWithinAPixel(const QRect& measured, const QRect& expected);

// Each edge of `measured` within a pixel of `expected`, and the margins on opposite sides within
// a pixel of each other (a picture shifted by one pixel is off centre by two).
::testing::AssertionResult isPlacedAt(const QRect& measured, const QRectF& expected, QSize screen);

}  // namespace e2e
