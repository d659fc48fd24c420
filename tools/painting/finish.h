#pragma once

#include <QImage>

#include "rng.h"

namespace lumora::painting {

// Finishing touches that make flat procedural pictures read as photographs.
struct Finish {
    double texture = 0;   // soft, cloudy unevenness of light and shade, in [0, 1]
    double vignette = 0;  // darker corners, as through a lens, in [0, 1]
    int grain = 0;        // fine film grain of up to this many levels either way
};

// Applies `finish` to `image`, which must be QImage::Format_RGB32. All three touches are made
// in one pass over the pixels, which is what keeps large pictures quick.
void applyFinish(QImage& image, Rng& rng, const Finish& finish);

}  // namespace lumora::painting
