#pragma once

#include <QColor>

#include <array>

#include "rng.h"

namespace lumora::painting {

enum class DayTime { Day, Dusk, Night };

// Colours of an outdoor scene, from the sky down to the nearest ground.
struct NaturePalette {
    QColor skyTop;
    QColor skyHorizon;
    QColor sun;
    QColor haze;  // what the farthest ridges fade into
    QColor land;  // the nearest ridge
    QColor water;
};

// Five colours that go together, for the abstract scenes.
using AbstractPalette = std::array<QColor, 5>;

NaturePalette naturePalette(Rng& rng, DayTime time);
AbstractPalette abstractPalette(Rng& rng);

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor colour, int alpha);
QColor hsv(double hueDegrees, double saturation, double value);

}  // namespace lumora::painting
