/*
 * Colour helpers and the random palettes built from them. naturePalette chooses sky, sun, land,
 * haze and water colours that suit the time of day, often deriving one colour from another with
 * mix, and abstractPalette spreads five colours around a random base hue by a harmony scheme. The
 * order of the `rng` calls decides which colours a given seed produces.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace lumora::painting {

QColor hsv(double hueDegrees, double saturation, double value) {
    // Wraps any hue into [0, 360): −30 becomes 330 and 400 becomes 40; saturation and value are
    // clamped to [0, 1].
    const double hue = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0);
    return QColor::fromHsvF(static_cast<float>(hue / 360.0),
                            static_cast<float>(std::clamp(saturation, 0.0, 1.0)),
                            static_cast<float>(std::clamp(value, 0.0, 1.0)));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Each channel, alpha included, moves a fraction t of the way from a to b: mixing black and
    // white at 0.5 gives 128, as 127.5 is rounded up.
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

NaturePalette naturePalette(Rng& rng, DayTime time) {
    NaturePalette p;
    switch (time) {
        case DayTime::Day: {
            const double skyHue = rng.uniform(195, 225);
            p.skyTop = hsv(skyHue, rng.uniform(0.55, 0.8), rng.uniform(0.7, 0.9));
            // The horizon keeps the sky's hue, shifted 10°, but is paler and brighter than the
            // top.
            p.skyHorizon = hsv(skyHue - 10, rng.uniform(0.1, 0.3), rng.uniform(0.92, 1.0));
            p.sun = hsv(rng.uniform(45, 55), 0.15, 1.0);
            // Spring, summer, autumn and dry grass.
            const double landHues[] = {95, 120, 135, 35, 55};
            // One of the five land hues, nudged by up to 8° either way.
            const double landHue = landHues[rng.between(0, 4)] + rng.uniform(-8, 8);
            p.land = hsv(landHue, rng.uniform(0.55, 0.8), rng.uniform(0.3, 0.45));
            // The haze lies halfway between the horizon colour and a muted blue of the sky's hue.
            p.haze = mix(p.skyHorizon, hsv(skyHue, 0.35, 0.75), 0.5);
            p.water = hsv(skyHue + 5, rng.uniform(0.5, 0.7), rng.uniform(0.5, 0.65));
            break;
        }
        case DayTime::Dusk: {
            const double glowHue = rng.uniform(5, 45);
            // Either a violet dusk or a clear blue one above the glow.
            p.skyTop =
                rng.chance(0.6)
                    ? hsv(rng.uniform(235, 290), rng.uniform(0.45, 0.7), rng.uniform(0.3, 0.5))
                    : hsv(rng.uniform(200, 225), rng.uniform(0.5, 0.8), rng.uniform(0.45, 0.7));
            // A warm glow between red and orange at the horizon, with the sun 15° further towards
            // yellow.
            p.skyHorizon = hsv(glowHue, rng.uniform(0.7, 0.9), rng.uniform(0.9, 1.0));
            p.sun = hsv(glowHue + 15, 0.35, 1.0);
            p.land = hsv(rng.uniform(250, 320), rng.uniform(0.3, 0.5), rng.uniform(0.1, 0.18));
            p.haze = mix(p.skyHorizon, p.skyTop, 0.45);
            p.water = mix(p.skyTop, p.skyHorizon, 0.35);
            break;
        }
        case DayTime::Night: {
            const double skyHue = rng.uniform(215, 245);
            p.skyTop = hsv(skyHue, rng.uniform(0.6, 0.8), rng.uniform(0.06, 0.12));
            p.skyHorizon =
                hsv(skyHue - rng.uniform(10, 50), rng.uniform(0.5, 0.7), rng.uniform(0.3, 0.42));
            p.sun = hsv(rng.uniform(40, 60), 0.08, 0.97);  // the moon
            // Land at night is almost black, tinted with the sky's hue.
            p.land = hsv(skyHue, 0.5, 0.05);
            p.haze = mix(p.skyHorizon, p.skyTop, 0.3);
            p.water = mix(p.skyTop, p.skyHorizon, 0.5);
            break;
        }
    }
    return p;
}

AbstractPalette abstractPalette(Rng& rng) {
    const double base = rng.uniform(0, 360);
    // Hue offsets of the classic harmonies: analogous, complementary, triadic, split.
    static constexpr double kSchemes[4][5] = {
        {0, 20, 40, -20, 60},
        {0, 180, 15, 195, -15},
        {0, 120, 240, 20, 140},
        {0, 150, 210, 30, 180},
    };
    // Each scheme gives the five entries their offsets: a base of 300 with the triadic scheme
    // yields hues 300, 60, 180, 320 and 80 once hsv wraps them.
    const auto& offsets = kSchemes[rng.between(0, 3)];
    AbstractPalette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = hsv(base + offsets[i], rng.uniform(0.45, 0.9), rng.uniform(0.45, 0.98));
    }
    return palette;
}

}  // namespace lumora::painting
