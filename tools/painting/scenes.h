#pragma once

#include <QImage>

#include "rng.h"

namespace lumora::painting {

enum class Scene { Landscape, Mountains, Sunset, Night, Gradient, Geometric, Stripes, Circles };

// Paints `scene` over all of `image`, with every colour and shape chosen by `rng`.
void paintScene(QImage& image, Scene scene, Rng& rng);

void paintLandscape(QImage& image, Rng& rng);
void paintMountains(QImage& image, Rng& rng);
void paintSunset(QImage& image, Rng& rng);
void paintNight(QImage& image, Rng& rng);

void paintGradient(QImage& image, Rng& rng);
void paintGeometric(QImage& image, Rng& rng);
void paintStripes(QImage& image, Rng& rng);
void paintCircles(QImage& image, Rng& rng);

}  // namespace lumora::painting
