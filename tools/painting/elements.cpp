/*
 * Paints the parts of a landscape: a sky gradient, a sun with its halo, clouds of soft puffs,
 * stars, layered mountain ranges, water with a reflection and ripples, and trees along a ridge.
 * paintRanges returns its nearest ridge in image coordinates, which a caller can pass to
 * paintTrees. paintWater copies the pixels above its waterline, so whatever is to be reflected
 * must be painted before it. Colours come from a NaturePalette and randomness from the caller's
 * Rng.
 */
#include "elements.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace lumora::painting {

void paintSky(QPainter& painter, const QRectF& rect, const NaturePalette& palette) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, palette.skyTop);
    gradient.setColorAt(0.55, mix(palette.skyTop, palette.skyHorizon, 0.6));
    gradient.setColorAt(1, palette.skyHorizon);
    painter.fillRect(rect, gradient);
}

void paintSun(QPainter& painter, QPointF centre, double radius, const QColor& colour, double glow) {
    // Halo stops are fractions of the outer radius: radius 34 with glow 7 gives outer 238, the
    // disc's edge at 0.14 and the faint stop at 0.36; min keeps that stop at 1 once glow is below
    // 2.5.
    const double outer = radius * glow;
    QRadialGradient halo(centre, outer);
    halo.setColorAt(0, withAlpha(colour, 200));
    halo.setColorAt(radius / outer, withAlpha(colour, 120));
    halo.setColorAt(std::min(1.0, 2.5 * radius / outer), withAlpha(colour, 40));
    halo.setColorAt(1, withAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, outer, outer);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

void paintClouds(QPainter& painter, Rng& rng, const QRectF& band, const QColor& colour, int count) {
    painter.setPen(Qt::NoPen);
    for (int c = 0; c < count; ++c) {
        const QPointF centre(rng.uniform(band.left(), band.right()),
                             rng.uniform(band.top(), band.bottom()));
        const double width = band.width() * rng.uniform(0.08, 0.22);
        const int puffs = rng.between(4, 8);
        for (int i = 0; i < puffs; ++i) {
            // Puffs scatter across the whole cloud width but only 12% of it up or down, and each
            // is flattened to 0.35 to 0.55 of its width, so clouds come out long and low.
            const QPointF at =
                centre + QPointF(rng.uniform(-0.5, 0.5) * width, rng.uniform(-0.12, 0.12) * width);
            const double r = width * rng.uniform(0.18, 0.35);
            QRadialGradient puff(at, r);
            puff.setColorAt(0, withAlpha(colour, rng.between(70, 130)));
            puff.setColorAt(0.6, withAlpha(colour, 40));
            puff.setColorAt(1, withAlpha(colour, 0));
            painter.setBrush(puff);
            painter.drawEllipse(at, r, r * rng.uniform(0.35, 0.55));
        }
    }
}

void paintStars(QPainter& painter, Rng& rng, const QRectF& rect, int count) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.uniform(rect.left(), rect.right()),
                         rng.uniform(rect.top(), rect.bottom()));
        // Fewer stars near the horizon, where the air is thicker.
        const double fade = 1 - (at.y() - rect.top()) / rect.height();
        painter.setBrush(QColor(255, 250, 235, static_cast<int>(rng.uniform(60, 255) * fade)));
        // About one star in twelve is drawn larger.
        const double r = rng.chance(0.08) ? rng.uniform(1.2, 2.0) : rng.uniform(0.5, 1.1);
        painter.drawEllipse(at, r, r);
    }
}

Ridge paintRanges(QPainter& painter, Rng& rng, const QRectF& area, double horizon,
                  const NaturePalette& palette, const RangeStyle& style) {
    const double skyHeight = horizon - area.top();
    const double groundHeight = area.bottom() - horizon;
    Ridge nearest;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < style.layers; ++i) {
        // t runs from 0 for the farthest layer to 1 for the nearest; a single layer counts as the
        // nearest.
        const double t = style.layers == 1 ? 1.0 : static_cast<double>(i) / (style.layers - 1);
        // With area top 0, horizon 520, bottom 560, height 0.3 and three layers, baselines are
        // 520, 531 and 542 and amplitudes 156, 113.1 and 70.2.
        const double baseline = horizon + groundHeight * 0.55 * t;
        const double amplitude = skyHeight * style.height * (1 - 0.55 * t);
        // The nearest layer is always rolling at 70% amplitude, even when the style is jagged.
        const Ridge ridge = style.jagged && i < style.layers - 1
                                ? jaggedRidge(rng, area.width(), baseline, amplitude)
                                : rollingRidge(rng, area.width(), baseline, amplitude * 0.7);
        // Far layers lean toward haze and the nearest is pure land colour.
        const QColor colour = mix(palette.haze, palette.land, std::pow(t, 0.8));
        const double top = baseline - amplitude;
        QLinearGradient shade(0, top, 0, area.bottom());
        shade.setColorAt(0, colour.lighter(112));
        shade.setColorAt(1, colour.darker(130));
        // Ridges are built from x 0 and shifted by the area's left edge to where they are painted.
        const QPainterPath shape = ridge.area(area.bottom()).translated(area.left(), 0);
        painter.setBrush(shade);
        painter.drawPath(shape);

        // The nearest layer never gets snow.
        if (style.snow && i < style.layers - 1) {
            // Snow above a wavy line near the peaks, clipped to the mountain itself.
            painter.save();
            painter.setClipPath(shape);
            const Ridge snowLine =
                rollingRidge(rng, area.width(), top + amplitude * 0.45, amplitude * 0.3);
            QLinearGradient snow(0, top, 0, top + amplitude * 0.45);
            snow.setColorAt(0, QColor(250, 252, 255, 235));
            snow.setColorAt(1, QColor(215, 225, 240, 150));
            painter.setBrush(snow);
            QPainterPath cap;
            // The cap runs from the area's top corners down to the snow line; clipped to the
            // mountain, only its peaks above that line stay white.
            cap.moveTo(area.left(), area.top());
            for (const QPointF& p : snowLine.line) {
                cap.lineTo(p + QPointF(area.left(), 0));
            }
            cap.lineTo(area.right(), area.top());
            cap.closeSubpath();
            painter.drawPath(cap);
            painter.restore();
        }
        nearest = ridge;
    }
    // The returned ridge was built from x 0, so its points are shifted here as the painted shape
    // was.
    for (QPointF& p : nearest.line) {
        p.rx() += area.left();
    }
    return nearest;
}

namespace {

// What stands above the waterline, upside down and fading with depth, as water reflects it.
QImage reflection(const QImage& image, int waterline, int depth) {
    // The band of depth rows just above the waterline is flipped so the row nearest the water
    // comes first.
    QImage mirror = image.copy(0, waterline - depth, image.width(), depth)
                        .mirrored(false, true)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter fade(&mirror);
    // DestinationIn keeps the mirror's colour and scales its alpha by the gradient's, from 150 at
    // the waterline to 0 at full depth.
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient alpha(0, 0, 0, depth);
    alpha.setColorAt(0, QColor(0, 0, 0, 150));
    alpha.setColorAt(1, QColor(0, 0, 0, 0));
    fade.fillRect(mirror.rect(), alpha);
    return mirror;
}

}  // namespace

void paintWater(QImage& image, Rng& rng, double waterline, const NaturePalette& palette,
                double glintX) {
    const int top = static_cast<int>(waterline);
    // Depth is limited by the room both above and below: a waterline of 560 in a 907-pixel image
    // gives 347. At or past the bottom, depth is not positive and no reflection is drawn.
    const int depth = std::min(top, image.height() - top);
    const QImage mirror = depth > 0 ? reflection(image, top, depth) : QImage();
    const QRectF rect(0, top, image.width(), image.height() - top);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient deep(rect.topLeft(), rect.bottomLeft());
    deep.setColorAt(0, mix(palette.skyHorizon, palette.water, 0.45));
    deep.setColorAt(1, palette.water.darker(125));
    painter.fillRect(rect, deep);
    if (!mirror.isNull()) {
        painter.drawImage(QPointF(0, top), mirror);
    }

    painter.setPen(Qt::NoPen);
    // One ripple for every 2.5 pixels of water height, so 347 rows get 138.
    const int ripples = static_cast<int>(rect.height() / 2.5);
    for (int i = 0; i < ripples; ++i) {
        // Raising the draw to the power 1.6 pushes ripples toward the waterline, crowding them in
        // the distance.
        const double y = rect.top() + rect.height() * std::pow(rng.uniform(), 1.6);
        // near grows from 0 at the waterline to 1 at the bottom, so ripple thickness grows from
        // 0.6 to 2.8 pixels and length grows with it.
        const double near = (y - rect.top()) / rect.height();
        const double length = rect.width() * rng.uniform(0.02, 0.12) * (0.5 + near);
        const double thickness = 0.6 + 2.2 * near;
        // Ripples gather under the sun, as its glitter on the water.
        const bool glint = rng.chance(0.45);
        // Glints spread over 8% of the width at the waterline, widening to 28% at the bottom.
        const double x = glint
                             ? glintX + rng.uniform(-0.5, 0.5) * rect.width() * (0.08 + near * 0.2)
                             : rng.uniform(rect.left(), rect.right());
        const QColor colour = glint ? withAlpha(palette.sun, rng.between(60, 160))
                                    : withAlpha(palette.skyHorizon, rng.between(20, 70));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(x - length / 2, y, length, thickness), thickness / 2,
                                thickness / 2);
    }
}

void paintTrees(QPainter& painter, Rng& rng, const Ridge& ridge, const QColor& colour, double size,
                int count) {
    painter.setPen(Qt::NoPen);
    // The ridge's first and last points bound where trees stand, so its line must not be empty.
    const double left = ridge.line.front().x();
    const double right = ridge.line.back().x();
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(left, right);
        const double h = size * rng.uniform(0.6, 1.3);
        // The base sits 15% of the tree's height below the ridge, sinking the tree into the
        // ground.
        const double base = ridge.heightAt(x) + h * 0.15;
        painter.setBrush(colour.darker(rng.between(100, 135)));
        QPainterPath tree;
        // Three stacked triangles, narrowing to the top.
        for (int tier = 0; tier < 3; ++tier) {
            // Each tier starts 28% of the height higher and narrows, with half widths of 0.32,
            // 0.25 and 0.18 of it; the top apex ends 1.06 heights above the base.
            const double bottom = base - h * 0.28 * tier;
            const double half = h * (0.32 - 0.07 * tier);
            tree.moveTo(x - half, bottom);
            tree.lineTo(x, bottom - h * 0.5);
            tree.lineTo(x + half, bottom);
            tree.closeSubpath();
        }
        painter.drawPath(tree);
    }
}

}  // namespace lumora::painting
