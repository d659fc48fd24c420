/*
 * Works out how large a picture is decoded and whether that decode is allowed. fitWithin gives the
 * shown size. planDecode decodes whole when nothing shrinks or the decoder cannot reduce, and
 * checks that against kFullDecodePixelLimit. Otherwise coveringEighths picks a scale through
 * scaledByEighths, and its buffer is checked against a bound set by the target.
 */
#include "formats/decode_plan.h"

#include <algorithm>
#include <cmath>

namespace lumora::formats {

// Each bound applies in turn to the size already shrunk: 4000 x 3000 into 1920 x 1080 becomes 1920
// x 1440, then 1440 x 1080. A side never grows, and a side that rounds to 0 is kept at 1.
QSize fitWithin(QSize natural, int maxWidth, int maxHeight) {
    double w = natural.width();
    double h = natural.height();
    if (maxWidth > 0 && w > maxWidth) {
        h = maxWidth / w * h;
        w = maxWidth;
    }
    if (maxHeight > 0 && h > maxHeight) {
        w = maxHeight / h * w;
        h = maxHeight;
    }
    return {std::max(1, static_cast<int>(std::lround(w))),
            std::max(1, static_cast<int>(std::lround(h)))};
}

namespace {

// Multiplied in 64 bits so that two large sides cannot overflow int.
int64_t area(QSize s) {
    return static_cast<int64_t>(s.width()) * s.height();
}

// The smallest M/8 whose decode still covers the target both ways.
int coveringEighths(QSize natural, QSize target) {
    int eighths = 1;
    while (eighths < 8) {
        const QSize scaled = scaledByEighths(natural, eighths);
        if (scaled.width() >= target.width() && scaled.height() >= target.height()) {
            break;
        }
        ++eighths;
    }
    return eighths;
}

}  // namespace

// Ceiling division in 64 bits, so 4001 at 3/8 gives 12010 / 8 = 1501.
QSize scaledByEighths(QSize natural, int eighths) {
    const auto side = [eighths](int length) {
        return static_cast<int>((static_cast<int64_t>(length) * eighths + 7) / 8);
    };
    return {side(natural.width()), side(natural.height())};
}

DecodePlan planDecode(QSize natural, int maxWidth, int maxHeight, bool reducible) {
    DecodePlan plan{};
    plan.target = fitWithin(natural, maxWidth, maxHeight);
    plan.eighths = 8;
    if (plan.target == natural || !reducible) {
        plan.decodePixels = area(natural);
        plan.allowed = plan.decodePixels <= kFullDecodePixelLimit;
        return plan;
    }
    plan.eighths = coveringEighths(natural, plan.target);
    plan.decodePixels = area(scaledByEighths(natural, plan.eighths));
    // Room for the reduced decode plus its final smooth scaling; a small target gets a floor so
    // that thin panoramas still decode.
    plan.allowed = plan.decodePixels <= std::max<int64_t>(5 * area(plan.target), 4'000'000);
    return plan;
}

}  // namespace lumora::formats
