#include "formats/decode_plan.h"

#include <algorithm>
#include <cmath>

namespace lumora::formats {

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

int64_t area(QSize s) {
    return static_cast<int64_t>(s.width()) * s.height();
}

// The largest power of two (at most 8) that the picture is at least that many times larger by.
int dctDenominator(QSize natural, QSize target) {
    const int ratio =
        std::min(natural.width() / target.width(), natural.height() / target.height());
    int denom = 1;
    while (denom < 8 && denom * 2 <= ratio) {
        denom *= 2;
    }
    return denom;
}

}  // namespace

DecodePlan planDecode(QSize natural, int maxWidth, int maxHeight, bool reducible) {
    DecodePlan plan{};
    plan.target = fitWithin(natural, maxWidth, maxHeight);
    if (plan.target == natural || !reducible) {
        plan.decodePixels = area(natural);
        plan.allowed = plan.decodePixels <= kFullDecodePixelLimit;
        return plan;
    }
    const int denom = dctDenominator(natural, plan.target);
    const QSize reduced((natural.width() + denom - 1) / denom,
                        (natural.height() + denom - 1) / denom);
    plan.decodePixels = area(reduced);
    // Room for the reduced decode plus its final smooth scaling; a small target gets a floor so
    // that thin panoramas still decode.
    plan.allowed = plan.decodePixels <= std::max<int64_t>(5 * area(plan.target), 4'000'000);
    return plan;
}

}  // namespace lumora::formats
