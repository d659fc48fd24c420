#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

#include "rng.h"

namespace lumora::painting {

// The skyline of one range of hills or mountains, left to right across the whole picture.
struct Ridge {
    std::vector<QPointF> line;

    // The ridge as a shape filled down to `bottom`.
    QPainterPath area(double bottom) const;
    // The ridge's y at `x`, interpolated between its points.
    double heightAt(double x) const;
};

// Soft, rounded hills around `baseline`, rising up to about `amplitude` above it.
Ridge rollingRidge(Rng& rng, double width, double baseline, double amplitude);
// Sharp peaks and notches, for mountains.
Ridge jaggedRidge(Rng& rng, double width, double baseline, double amplitude);

}  // namespace lumora::painting
