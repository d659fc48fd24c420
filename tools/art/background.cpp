/*
 * Paints the start screen's backdrop in layers on a fixed-size RGB image: sky, sun, clouds and
 * mountain ranges above the horizon, then water below the shore that reflects them, a tree-lined
 * bank in front, a finishing pass, and the outlined title last.
 */
#include "background.h"

#include <QPainter>

#include "elements.h"
#include "finish.h"
#include "lettering.h"
#include "palette.h"

namespace lumora::art {

namespace {

using namespace lumora::painting;

constexpr int kWidth = 1355;
constexpr int kHeight = 907;
constexpr double kHorizon = 520;
// The shore lies 40 pixels below the horizon, so the ranges' ground runs into the band that
// paintWater copies as its reflection.
constexpr double kShore = 560;

NaturePalette afternoon() {
    NaturePalette p;
    p.skyTop = QColor(38, 84, 150);
    p.skyHorizon = QColor(250, 214, 170);
    p.sun = QColor(255, 240, 200);
    p.haze = QColor(170, 160, 175);
    p.land = QColor(46, 78, 52);
    p.water = QColor(52, 88, 128);
    return p;
}

}  // namespace

QImage drawBackground() {
    // One generator feeds every random step below in turn, so moving or adding a call changes what
    // every later step draws.
    Rng rng(0x6c756d6f7261);
    const NaturePalette palette = afternoon();
    // The sun stands right of centre, clear of the title above and the buttons at the left.
    const double sunX = 1010;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSky(painter, QRectF(0, 0, kWidth, kHorizon), palette);
        paintSun(painter, {sunX, 400}, 34, palette.sun, 7);
        paintClouds(painter, rng, QRectF(0, 230, kWidth, 200), QColor(255, 236, 215), 6);
        paintRanges(painter, rng, QRectF(0, 0, kWidth, kShore), kHorizon, palette,
                    {3, true, true, 0.3});
    }
    // paintWater runs between the two scoped painters because it opens its own painter on the
    // image and copies the pixels above the shore, which must be finished by then.
    paintWater(image, rng, kShore, palette, sunX);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const Ridge bank = rollingRidge(rng, kWidth, kHeight + 10, 150);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.land.darker(130));
        painter.drawPath(bank.area(kHeight));
        paintTrees(painter, rng, bank, palette.land.darker(170), 90, 14);
    }
    // The finish comes before the title, so the lettering is drawn over it and untouched by it.
    applyFinish(image, rng, {0.5, 0.4, 6});

    QPainter painter(&image);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(66);
    title.setWeight(QFont::Bold);
    drawOutlinedText(painter, QStringLiteral("Lumora 100 Photo Collection"), title,
                     QPointF(kWidth / 2.0, 120), QColor(255, 250, 240), QColor(30, 35, 60));
    return image;
}

}  // namespace lumora::art
