/*
 * Paints four kinds of abstract picture over a whole image, each with its own palette from
 * abstractPalette: a gradient with soft blobs, scattered rotated shapes, tilted bands, and either
 * concentric rings or blurred lights. Small helpers pick palette colours, fill a backdrop along a
 * random angle and place points in a rectangle. All randomness comes from the caller's Rng, drawn
 * in the order the code runs.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "palette.h"
#include "scenes.h"

namespace lumora::painting {

namespace {

const QColor& pick(const AbstractPalette& palette, Rng& rng) {
    // Draws an index from 0 to size − 1, so every palette entry can be chosen.
    return palette[static_cast<std::size_t>(rng.between(0, static_cast<int>(palette.size()) - 1))];
}

// A linear gradient through all of the palette at a random angle, as a backdrop.
void fillBackdrop(QPainter& painter, Rng& rng, const QRectF& rect, const AbstractPalette& palette,
                  int stops) {
    const double angle = rng.uniform(0, 2 * std::numbers::pi);
    // Half the diagonal puts both gradient ends on a circle that passes through the corners, so
    // the full gradient spans the rectangle at any angle.
    const double reach = std::hypot(rect.width(), rect.height()) / 2;
    const QPointF direction(std::cos(angle) * reach, std::sin(angle) * reach);
    QLinearGradient gradient(rect.center() - direction, rect.center() + direction);
    for (int i = 0; i < stops; ++i) {
        // Stops are spread evenly from 0 to 1, so stops must be at least 2; with one the division
        // is by zero.
        gradient.setColorAt(static_cast<double>(i) / (stops - 1), pick(palette, rng));
    }
    painter.fillRect(rect, gradient);
}

// A soft round patch of colour that fades out at its rim.
void paintBlob(QPainter& painter, QPointF centre, double radius, const QColor& colour, int alpha,
               double core) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, withAlpha(colour, alpha));
    // Alpha stays flat up to core and then falls to nothing at the rim: core 0.1 gives a wide soft
    // fade, while 0.6 to 0.9 gives the hard-edged discs of out-of-focus lights.
    gradient.setColorAt(core, withAlpha(colour, alpha));
    gradient.setColorAt(1, withAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

QPointF anywhere(Rng& rng, const QRectF& rect) {
    return {rng.uniform(rect.left(), rect.right()), rng.uniform(rect.top(), rect.bottom())};
}

}  // namespace

void paintGradient(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, image.width(), image.height());
    const AbstractPalette palette = abstractPalette(rng);
    fillBackdrop(painter, rng, all, palette, rng.between(2, 4));
    // Radii follow the longer side; on 1920 × 1080 they run from 288 to 960 pixels.
    const double size = std::max(all.width(), all.height());
    const int blobs = rng.between(4, 8);
    for (int i = 0; i < blobs; ++i) {
        paintBlob(painter, anywhere(rng, all), size * rng.uniform(0.15, 0.5), pick(palette, rng),
                  rng.between(90, 200), 0.1);
    }
}

void paintGeometric(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, image.width(), image.height());
    const AbstractPalette palette = abstractPalette(rng);
    fillBackdrop(painter, rng, all, palette, 2);
    const double size = std::min(all.width(), all.height());
    const int shapes = rng.between(22, 45);
    for (int i = 0; i < shapes; ++i) {
        // Centres may lie up to a tenth of the shorter side outside the image, so shapes can run
        // off its edges.
        const QPointF centre =
            anywhere(rng, all.adjusted(-size * 0.1, -size * 0.1, size * 0.1, size * 0.1));
        const double extent = size * rng.uniform(0.06, 0.35);
        painter.save();
        painter.translate(centre);
        painter.rotate(rng.uniform(0, 360));
        painter.setBrush(withAlpha(pick(palette, rng), rng.between(110, 230)));
        painter.setPen(rng.chance(0.3)
                           ? QPen(withAlpha(pick(palette, rng).lighter(140), 200), size * 0.006)
                           : QPen(Qt::NoPen));
        if (rng.chance(0.5)) {
            painter.drawRect(
                QRectF(-extent / 2, -extent / 2, extent, extent * rng.uniform(0.3, 1)));
        } else {
            // An apex above the centre and two base corners at random depths give triangles of
            // varied height.
            const QPointF corners[] = {{0, -extent / 2},
                                       {extent / 2, extent * rng.uniform(0.2, 0.5)},
                                       {-extent / 2, extent * rng.uniform(0.2, 0.5)}};
            painter.drawPolygon(corners, 3);
        }
        painter.restore();
    }
}

void paintStripes(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, image.width(), image.height());
    const AbstractPalette palette = abstractPalette(rng);
    // The full diagonal as band length and span covers the image after any rotation about its
    // centre.
    const double reach = std::hypot(all.width(), all.height());

    painter.save();
    painter.translate(all.center());
    painter.rotate(rng.chance(0.3) ? 90 : rng.uniform(-40, 40));
    painter.setPen(Qt::NoPen);
    std::size_t colour = static_cast<std::size_t>(rng.between(0, 4));
    for (double x = -reach / 2; x < reach / 2;) {
        const double width = reach * rng.uniform(0.012, 0.09);
        // Stepping 1 to 3 places modulo the palette size never lands on the same entry while the
        // palette has more than three, so neighbouring bands always differ.
        colour = (colour + static_cast<std::size_t>(rng.between(1, 3))) % palette.size();
        painter.setBrush(palette[colour]);
        // One extra pixel of width overlaps the next band, so no seam shows between antialiased
        // edges.
        painter.drawRect(QRectF(x, -reach / 2, width + 1, reach));
        x += width;
    }
    painter.restore();

    // Light from one side gives the flat bands some depth.
    QLinearGradient light(all.topLeft(), all.bottomRight());
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(0.5, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 90));
    painter.fillRect(all, light);
}

void paintCircles(QImage& image, Rng& rng) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, image.width(), image.height());
    const AbstractPalette palette = abstractPalette(rng);
    const double size = std::min(all.width(), all.height());

    if (rng.chance(0.4)) {
        // Concentric rings around a point, outermost first.
        const QPointF centre = anywhere(rng, all);
        const double reach = std::hypot(all.width(), all.height());
        // Starting at the full diagonal makes the first ring cover the image wherever the centre
        // lies; each smaller ring is painted over the last until the radius falls to 2% of the
        // shorter side.
        double radius = reach;
        painter.setPen(Qt::NoPen);
        while (radius > size * 0.02) {
            painter.setBrush(pick(palette, rng));
            painter.drawEllipse(centre, radius, radius);
            radius -= reach * rng.uniform(0.02, 0.07);
        }
        return;
    }
    // Out-of-focus lights over a dark backdrop.
    QRadialGradient backdrop(anywhere(rng, all), std::max(all.width(), all.height()));
    backdrop.setColorAt(0, pick(palette, rng).darker(200));
    backdrop.setColorAt(1, pick(palette, rng).darker(400));
    painter.fillRect(all, backdrop);
    const int lights = rng.between(25, 60);
    for (int i = 0; i < lights; ++i) {
        paintBlob(painter, anywhere(rng, all), size * rng.uniform(0.03, 0.16), pick(palette, rng),
                  rng.between(60, 200), rng.uniform(0.6, 0.9));
    }
}

}  // namespace lumora::painting
