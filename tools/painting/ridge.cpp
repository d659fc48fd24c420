/*
 * Builds and queries ridge skylines: rollingRidge sums sine waves and jaggedRidge uses midpoint
 * displacement, and both place their points at increasing x from 0 to `width`, which area and
 * heightAt rely on. Y grows downwards, so higher ground has smaller y, and both builders keep
 * every point between `baseline` and `amplitude` above it.
 */
#include "ridge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumora::painting {

QPainterPath Ridge::area(double bottom) const {
    QPainterPath path;
    // The line must not be empty; the shape drops from its first point to `bottom`, runs along the
    // ridge and comes back down at its last x.
    path.moveTo(line.front().x(), bottom);
    for (const QPointF& point : line) {
        path.lineTo(point);
    }
    path.lineTo(line.back().x(), bottom);
    path.closeSubpath();
    return path;
}

double Ridge::heightAt(double x) const {
    // Finds the first point at or right of x, which needs the points sorted by x; x beyond either
    // end takes that end's height.
    const auto after = std::lower_bound(line.begin(), line.end(), x,
                                        [](const QPointF& p, double v) { return p.x() < v; });
    if (after == line.begin()) {
        return line.front().y();
    }
    if (after == line.end()) {
        return line.back().y();
    }
    const QPointF& a = *(after - 1);
    const QPointF& b = *after;
    // Between (10, 100) and (20, 80), x = 15 gives t = 0.5 and y = 90; the floor on the gap avoids
    // dividing by zero for points at one x.
    const double t = (x - a.x()) / std::max(b.x() - a.x(), 1e-9);
    return a.y() + (b.y() - a.y()) * t;
}

Ridge rollingRidge(Rng& rng, double width, double baseline, double amplitude) {
    struct Wave {
        double cycles, phase, weight;
    };
    std::vector<Wave> waves;
    double weightSum = 0;
    for (int i = 0; i < 4; ++i) {
        // Wave i crosses the width 0.4 to 1.2 times (i + 1) times with weight 1/(i + 1), so finer
        // waves are weaker; the weights sum to about 2.083.
        const Wave wave{rng.uniform(0.4, 1.2) * (i + 1), rng.uniform(0, 2 * std::numbers::pi),
                        1.0 / (i + 1)};
        weightSum += wave.weight;
        waves.push_back(wave);
    }

    Ridge ridge;
    constexpr int kSegments = 160;
    for (int i = 0; i <= kSegments; ++i) {
        const double x = width * i / kSegments;
        double h = 0;
        for (const Wave& w : waves) {
            h += w.weight * std::sin(2 * std::numbers::pi * w.cycles * x / width + w.phase);
        }
        // Map [-1, 1] to [0, 1] so the hills rise above the baseline, never dip below it.
        ridge.line.emplace_back(x, baseline - amplitude * (h / weightSum + 1) / 2);
    }
    return ridge;
}

Ridge jaggedRidge(Rng& rng, double width, double baseline, double amplitude) {
    // Midpoint displacement: each halving adds detail at half the previous strength.
    constexpr int kLevels = 8;
    constexpr int kCount = (1 << kLevels) + 1;
    std::vector<double> height(kCount);
    // The two ends of 257 samples start between 0.1 and 0.6, and the rest is filled in between
    // them.
    height.front() = rng.uniform(0.1, 0.6);
    height.back() = rng.uniform(0.1, 0.6);
    double spread = 0.9;
    // Steps run 256, 128, …, 2, each filling the midpoints between known samples; the first sets
    // sample 128 to the ends' average plus up to 0.45 either way.
    for (int step = kCount - 1; step > 1; step /= 2) {
        for (int i = step / 2; i < kCount; i += step) {
            height[i] = (height[i - step / 2] + height[i + step / 2]) / 2 +
                        rng.uniform(-spread, spread) / 2;
        }
        spread *= 0.55;
    }
    const auto [low, high] = std::minmax_element(height.begin(), height.end());
    // The heights are rescaled so the lowest sample sits on the baseline and the highest exactly
    // `amplitude` above; the floor keeps a flat line from dividing by zero.
    const double range = std::max(*high - *low, 1e-9);

    Ridge ridge;
    for (int i = 0; i < kCount; ++i) {
        const double x = width * i / (kCount - 1);
        ridge.line.emplace_back(x, baseline - amplitude * (height[i] - *low) / range);
    }
    return ridge;
}

}  // namespace lumora::painting
