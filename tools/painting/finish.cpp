#include "finish.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumora::painting {

namespace {

QImage randomGrey(Rng& rng, int width, int height) {
    QImage noise(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int v = static_cast<int>(rng.next() % 256);
            line[x] = qRgb(v, v, v);
        }
    }
    return noise;
}

// Octaves of smoothly enlarged noise at a quarter of the picture's size: grey 128 means no
// change, lighter and darker patches lift and lower the light.
QImage clouds(Rng& rng, int width, int height) {
    QImage small(width, height, QImage::Format_RGB32);
    small.fill(QColor(128, 128, 128));
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    double opacity = 0.6;
    for (int cell = 64; cell >= 4; cell /= 2) {
        painter.setOpacity(opacity);
        painter.drawImage(QRectF(0, 0, width, height),
                          randomGrey(rng, width / cell + 2, height / cell + 2));
        opacity *= 0.6;
    }
    return small;
}

// How much light each point gets, as a factor times 128, on a grid of every fourth pixel: the
// clouds' light and shade and the vignette's darker corners together. Both vary slowly, so the
// grid loses nothing and spares most of the work at full size.
constexpr int kStep = 4;
constexpr double kMaxSwing = 0.35;

std::vector<int> lightMap(Rng& rng, const QSize& size, const Finish& finish, int columns,
                          int rows) {
    const QImage texture = clouds(rng, columns, rows);
    const double strength = std::clamp(finish.texture, 0.0, 1.0);
    const double vignette = std::clamp(finish.vignette, 0.0, 1.0);
    // The corners darken from 60% of the way out from the centre.
    const double cx = size.width() / 2.0;
    const double cy = size.height() / 2.0;
    const double reach2 = cx * cx + cy * cy;
    const double inner2 = 0.36 * reach2;

    std::vector<int> light(static_cast<std::size_t>(columns * rows));
    for (int j = 0; j < rows; ++j) {
        const auto* noise = reinterpret_cast<const QRgb*>(texture.constScanLine(j));
        for (int i = 0; i < columns; ++i) {
            // Even at full strength the light swings by a third at most, as on a hazy day.
            double factor = 1 + strength * kMaxSwing * (qBlue(noise[i]) - 128) / 128.0;
            const double dx = i * kStep - cx;
            const double dy = j * kStep - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 > inner2) {
                factor *= 1 - vignette * std::min(1.0, (d2 - inner2) / (reach2 - inner2));
            }
            light[static_cast<std::size_t>(j * columns + i)] =
                std::clamp(static_cast<int>(std::lround(factor * 128)), 0, 255);
        }
    }
    return light;
}

}  // namespace

void applyFinish(QImage& image, Rng& rng, const Finish& finish) {
    const int width = image.width();
    const int height = image.height();
    const int columns = width / kStep + 2;
    const int rows = height / kStep + 2;
    const std::vector<int> light = lightMap(rng, image.size(), finish, columns, rows);
    const int grain = std::max(finish.grain, 0);
    const int grainSpan = 2 * grain + 1;

    // Bilinear enlargement of the light map, one row at a time, in fixed point (256 = 1).
    std::vector<int> row(static_cast<std::size_t>(columns));
    for (int y = 0; y < height; ++y) {
        const int j = y / kStep;
        const int fy = (y % kStep) * 256 / kStep;
        for (int i = 0; i < columns; ++i) {
            const auto at = static_cast<std::size_t>(j * columns + i);
            row[static_cast<std::size_t>(i)] =
                light[at] * (256 - fy) + light[at + static_cast<std::size_t>(columns)] * fy;
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::uint64_t bits = 0;
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x / kStep);
            const int fx = (x % kStep) * 256 / kStep;
            // The factor times 128 × 256.
            const int factor = (row[i] * (256 - fx) + row[i + 1] * fx) >> 8;
            int offset = 0;
            if (grain > 0) {
                // One random byte a pixel, eight from each draw.
                if ((x & 7) == 0) {
                    bits = rng.next();
                }
                offset = static_cast<int>(((bits & 0xff) * static_cast<unsigned>(grainSpan)) >> 8) -
                         grain;
                bits >>= 8;
            }
            const QRgb p = line[x];
            const auto channel = [&](int v) {
                return std::clamp(((v * factor) >> 15) + offset, 0, 255);
            };
            line[x] = qRgb(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)));
        }
    }
}

}  // namespace lumora::painting
