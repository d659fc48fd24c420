#pragma once
// The screen in twips (1/1440 inch) and the one place where twips become device pixels.

#include <QtGlobal>

#include "system/windowing.h"

namespace lumora::system {

// A screen colour profile larger than this is refused; real ones are a few kilobytes.
constexpr qsizetype kMaxScreenProfileBytes = 16 * 1024 * 1024;

struct Screen {
    float widthTwips = 0;
    float heightTwips = 0;
    float twipsPerPixel = 15;    // 1440 / logical dots per inch: 15 at 96 dpi
    float devicePixelRatio = 1;  // device pixels per logical pixel on a scaled screen
    // Where the primary screen starts on the whole desktop (another monitor may come first).
    int originX = 0;
    int originY = 0;
    Windowing windowing = Windowing::Plain;

    static Screen fromPixels(int width, int height, float dpi = 96.0f);
    // The primary screen's whole geometry (not just the work area).
    static Screen primary();

    int toPixels(float twips) const;
    // Device pixels: what a picture is decoded at so that it is drawn pixel for pixel.
    int toDevicePixels(float twips) const;
    float toTwips(int pixels) const { return static_cast<float>(pixels) * twipsPerPixel; }
    // A picture's pixels are device pixels: one picture pixel to one pixel of the screen.
    float deviceToTwips(int devicePixels) const {
        return static_cast<float>(devicePixels) * twipsPerPixel / devicePixelRatio;
    }
};

}  // namespace lumora::system
