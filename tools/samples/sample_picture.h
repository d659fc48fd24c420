#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "scenes.h"

namespace lumora::samples {

// Draws one photo-like picture: `scene` with a photographic finish and `label` large on top.
// The same seed always gives the same picture. `grain` is left out for formats that compress
// losslessly, where it would only make the files large.
QImage drawSample(int width, int height, painting::Scene scene, std::uint64_t seed,
                  const QString& label, bool grain);

}  // namespace lumora::samples
