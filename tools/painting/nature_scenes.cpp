/*
 * Paints the four outdoor scenes by layering the shared elements from back to front: sky, sun or
 * moon, clouds or stars, ranges of ridges, then water and near ground. Every shape and colour
 * comes from `rng`, drawn in a fixed order within each scene. paintLandscape and paintSunset end
 * their painter before paintWater, which opens its own on the image, and paintLandscape then opens
 * a fresh one for the near bank.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "elements.h"
#include "palette.h"
#include "scenes.h"

namespace lumora::painting {

namespace {

// The whole image as a floating-point rectangle, the area each scene is laid out in.
QRectF bounds(const QImage& image) {
    return QRectF(0, 0, image.width(), image.height());
}

// Long pictures keep their features in proportion to the shorter side.
double unit(const QImage& image) {
    // A 1920×1080 picture gives 1080, so a sun radius of 0.05 units is 54 pixels whichever way the
    // picture is turned.
    return std::min(image.width(), image.height());
}

}  // namespace

void paintLandscape(QImage& image, Rng& rng) {
    const QRectF all = bounds(image);
    const NaturePalette palette = naturePalette(rng, DayTime::Day);
    // The horizon sits between 42% and 60% of the way down.
    const double horizon = all.height() * rng.uniform(0.42, 0.6);
    const bool lake = rng.chance(0.4);
    // With a lake, far hills stand on the far shore and water fills the middle ground.
    const double shore = lake ? horizon + (all.height() - horizon) * 0.12 : all.height();
    // Chosen even when no sun is drawn, because the water's glint is placed at this x.
    const double sunX = all.width() * rng.uniform(0.1, 0.9);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSky(painter, QRectF(0, 0, all.width(), horizon), palette);
        if (rng.chance(0.7)) {
            paintSun(painter, {sunX, horizon * rng.uniform(0.2, 0.55)},
                     unit(image) * rng.uniform(0.03, 0.06), palette.sun, rng.uniform(4, 7));
        }
        paintClouds(painter, rng, QRectF(0, horizon * 0.05, all.width(), horizon * 0.6),
                    QColor(255, 255, 255), rng.between(3, 8));
        const RangeStyle style{rng.between(3, 4), false, false, rng.uniform(0.2, 0.4)};
        // Without a lake the ranges run to the bottom and the scene ends here; returning also ends
        // the painter.
        if (!lake) {
            const Ridge nearest = paintRanges(painter, rng, all, horizon, palette, style);
            if (rng.chance(0.6)) {
                paintTrees(painter, rng, nearest, palette.land.darker(140), unit(image) * 0.07,
                           rng.between(5, 16));
            }
            return;
        }
        // With a lake only two ranges are painted, filled down to the shore, leaving the rest for
        // the water.
        paintRanges(painter, rng, QRectF(0, 0, all.width(), shore), horizon, palette,
                    {2, false, false, style.height});
    }
    paintWater(image, rng, shore, palette, sunX);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bank's baseline lies 2% below the bottom edge, so its lowest points fall off the
    // picture; for a height of 1000 and shore at 560 it reaches up to y = 1020 − 198 = 822.
    const Ridge bank =
        rollingRidge(rng, all.width(), all.height() * 1.02, (all.height() - shore) * 0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.land.darker(120));
    painter.drawPath(bank.area(all.height()));
    paintTrees(painter, rng, bank, palette.land.darker(150), unit(image) * 0.09, rng.between(3, 9));
}

void paintMountains(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = bounds(image);
    NaturePalette palette = naturePalette(rng, DayTime::Day);
    // Rock, not grass, on the far ranges.
    palette.haze = mix(palette.haze, QColor(120, 125, 140), 0.35);
    const double horizon = all.height() * rng.uniform(0.5, 0.65);

    // The sky fills the whole picture; the ranges then cover everything below the horizon.
    paintSky(painter, all, palette);
    paintClouds(painter, rng, QRectF(0, horizon * 0.02, all.width(), horizon * 0.4),
                QColor(255, 255, 255), rng.between(2, 6));
    const Ridge nearest = paintRanges(painter, rng, all, horizon, palette,
                                      {rng.between(3, 4), true, true, rng.uniform(0.45, 0.75)});
    paintTrees(painter, rng, nearest, palette.land.darker(150), unit(image) * 0.06,
               rng.between(8, 24));
}

void paintSunset(QImage& image, Rng& rng) {
    const QRectF all = bounds(image);
    const NaturePalette palette = naturePalette(rng, DayTime::Dusk);
    const double horizon = all.height() * rng.uniform(0.52, 0.7);
    const double sunX = all.width() * rng.uniform(0.25, 0.75);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSky(painter, QRectF(0, 0, all.width(), horizon), palette);
        // The sun's centre ranges from 0.02 units below the horizon to 0.08 above, so it can sink
        // partly behind the waterline.
        paintSun(painter, {sunX, horizon - unit(image) * rng.uniform(-0.02, 0.08)},
                 unit(image) * rng.uniform(0.05, 0.1), palette.sun, rng.uniform(3, 6));
        paintClouds(painter, rng, QRectF(0, horizon * 0.1, all.width(), horizon * 0.7),
                    mix(palette.sun, palette.skyTop, 0.3), rng.between(3, 7));

        // A dark headland on one side, out in the water.
        const double width = all.width() * rng.uniform(0.25, 0.45);
        // The headland is only `width` wide and stands on the horizon, so it reads as land out in
        // the water.
        const Ridge headland = rollingRidge(rng, width, horizon, horizon * rng.uniform(0.1, 0.25));
        QPainterPath shape = headland.area(horizon);
        // It starts at the left edge and half the time is moved flush with the right edge.
        if (rng.chance(0.5)) {
            shape.translate(all.width() - width, 0);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.land);
        painter.drawPath(shape);
    }
    paintWater(image, rng, horizon, palette, sunX);
}

void paintNight(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = bounds(image);
    const NaturePalette palette = naturePalette(rng, DayTime::Night);
    const double horizon = all.height() * rng.uniform(0.55, 0.7);

    paintSky(painter, all, palette);
    paintStars(painter, rng, QRectF(0, 0, all.width(), horizon),
               static_cast<int>(all.width() * horizon / 3000));
    if (rng.chance(0.5)) {
        // Northern lights: soft green and violet veils along a wavy band.
        const Ridge veil = rollingRidge(rng, all.width(), horizon * 0.55, horizon * 0.3);
        painter.setPen(Qt::NoPen);
        // One thin vertical strip per ridge point, transparent at both ends and strongest at 80%
        // of the way down; each is width/40 wide, four times the point spacing, so neighbours
        // overlap into a continuous veil.
        for (const QPointF& p : veil.line) {
            const double h = horizon * rng.uniform(0.2, 0.35);
            QLinearGradient glow(p.x(), p.y() - h, p.x(), p.y());
            const QColor colour = rng.chance(0.8) ? QColor(90, 255, 170) : QColor(190, 110, 255);
            glow.setColorAt(0, withAlpha(colour, 0));
            glow.setColorAt(0.8, withAlpha(colour, 40));
            glow.setColorAt(1, withAlpha(colour, 0));
            painter.setBrush(glow);
            painter.drawRect(QRectF(p.x() - all.width() / 160, p.y() - h, all.width() / 40, h));
        }
    }
    // The moon comes after the lights so it stays on top, and before the ranges so they can hide
    // it.
    paintSun(painter, {all.width() * rng.uniform(0.15, 0.85), horizon * rng.uniform(0.15, 0.45)},
             unit(image) * rng.uniform(0.03, 0.05), palette.sun, rng.uniform(3, 5));
    paintRanges(painter, rng, all, horizon, palette,
                {rng.between(2, 3), rng.chance(0.5), false, rng.uniform(0.15, 0.35)});
}

}  // namespace lumora::painting
