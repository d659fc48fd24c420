#pragma once
// Colours, fonts and the controls' own captions the windows are described with.

#include <cstdint>
#include <string>

namespace lumora::ui {

using Rgb = uint32_t;  // 0xRRGGBB

constexpr Rgb rgb(int r, int g, int b) {
    return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}

// System colours by role, in the standard colour scheme.
namespace colour {
constexpr Rgb menuText = rgb(0, 0, 0);
constexpr Rgb windowText = rgb(0, 0, 0);
constexpr Rgb windowBackground = rgb(255, 255, 255);
constexpr Rgb highlightText = rgb(255, 255, 255);
constexpr Rgb buttonFace = rgb(240, 240, 240);
}  // namespace colour

// What a folder list shows while a slow folder is being read.
constexpr const char* kReadingCaption = "Reading\u2026";

struct Font {
    enum class Family { Sans, Serif };
    Family family = Family::Sans;
    float points = 8.25f;
    bool bold = false;

    // Liberation Sans stands in for the classic dialog font, Liberation Serif for the classic
    // serif (metric-compatible).
    static Font sans(float points, bool bold = false) { return {Family::Sans, points, bold}; }
    static Font serif(float points, bool bold = false) { return {Family::Serif, points, bold}; }
};

}  // namespace lumora::ui
