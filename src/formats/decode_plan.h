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
    int eighths;  // the decode's scale, eighths/8 (8 when decoded whole)
};

// `reducible`: the decoder scales while decoding by M/8, M = 1 ... 8 (JPEG's DCT scaling), and
// the plan takes the smallest M whose size still covers the target both ways. Above 1/8 that
// buffer is under twice the target each way (2/8 for a target just over 1/8), and so is a
// halving decoder's (1/2, 1/4, 1/8: Qt's reader); at 1/8 and below both decode at 1/8, so one
// refusal rule holds for both.
DecodePlan planDecode(QSize natural, int maxWidth, int maxHeight, bool reducible);

// The size a JPEG decoder gives at `eighths`/8: each side rounded up, as libjpeg rounds it.
QSize scaledByEighths(QSize natural, int eighths);

}  // namespace lumora::formats
