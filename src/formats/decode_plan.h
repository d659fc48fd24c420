#pragma once
// How big a picture is decoded: the size the fitting rule gives (scaled down to fit, never up)
// and the memory the decode may take. A header is only a claim, so a decode whose buffer would be
// far larger than what is shown is refused before anything is allocated.

#include <QSize>
#include <cstdint>

namespace lumora::formats {

// The natural size scaled down to fit within the bounds (0 for no bound), proportions kept.
QSize fitWithin(QSize natural, int maxWidth, int maxHeight);

// Pictures whose format cannot decode reduced are decoded whole up to this many pixels (a 36 MP
// camera photo in any format); beyond it they are refused.
constexpr int64_t kFullDecodePixelLimit = 48'000'000;

struct DecodePlan {
    QSize target;          // the size handed to the screen
    int64_t decodePixels;  // the largest buffer the decoder allocates, in pixels
    bool allowed;
};

// `reducible`: the decoder scales while decoding by 1/2, 1/4 or 1/8 (JPEG's DCT scaling), so its
// buffer is under twice the target each way unless the picture is more than 16 times larger.
DecodePlan planDecode(QSize natural, int maxWidth, int maxHeight, bool reducible);

}  // namespace lumora::formats
