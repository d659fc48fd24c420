#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include "palette.h"
#include "ridge.h"
#include "rng.h"

namespace lumora::painting {

// The pieces outdoor scenes are put together from, each painted over what is already there.

void paintSky(QPainter& painter, const QRectF& rect, const NaturePalette& palette);
// A disc with a glow `glow` times its radius; for the sun and the moon.
void paintSun(QPainter& painter, QPointF centre, double radius, const QColor& colour, double glow);
void paintClouds(QPainter& painter, Rng& rng, const QRectF& band, const QColor& colour, int count);
void paintStars(QPainter& painter, Rng& rng, const QRectF& rect, int count);

// Ranges of hills or mountains from far (hazy, high) to near (dark, low) between the horizon and
// the bottom of `area`; returns the nearest ridge.
struct RangeStyle {
    int layers = 3;
    bool jagged = false;
    bool snow = false;
    double height = 0.35;  // of the sky's height, for the tallest range
};
Ridge paintRanges(QPainter& painter, Rng& rng, const QRectF& area, double horizon,
                  const NaturePalette& palette, const RangeStyle& style);

// Still water from `waterline` down to the bottom of `image`, mirroring what stands above it,
// with ripples; `glintX` is where the sun glitters on it. Paints with a painter of its own, so
// none may be active on `image`.
void paintWater(QImage& image, Rng& rng, double waterline, const NaturePalette& palette,
                double glintX);
// Small conifers standing on `ridge`.
void paintTrees(QPainter& painter, Rng& rng, const Ridge& ridge, const QColor& colour, double size,
                int count);

}  // namespace lumora::painting
