/*
 * Builds Screen values from pixel sizes or from Qt's primary screen, and converts twips to logical
 * or device pixels, rounding to the nearest pixel.
 */
#include "system/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace lumora::system {

Screen Screen::fromPixels(int width, int height, float dpi) {
    Screen s;
    // At 96 dpi, 1440/96 gives 15 twips per pixel, so 1024 pixels become 15360 twips.
    s.twipsPerPixel = 1440.0f / dpi;
    s.widthTwips = static_cast<float>(width) * s.twipsPerPixel;
    s.heightTwips = static_cast<float>(height) * s.twipsPerPixel;
    return s;
}

Screen Screen::primary() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Without a primary screen, geometry defaults to 1024 by 768 at 96 dpi, with plain
        // windowing.
        return fromPixels(1024, 768);
    }
    const QRect g = screen->geometry();
    const double dpi = screen->logicalDotsPerInch();
    Screen s = fromPixels(g.width(), g.height(), dpi > 0 ? static_cast<float>(dpi) : 96.0f);
    s.devicePixelRatio = static_cast<float>(screen->devicePixelRatio());
    s.originX = g.x();
    s.originY = g.y();
    s.windowing = currentWindowing();
    return s;
}

// Fractions of a pixel round to the nearest whole pixel.
int Screen::toPixels(float twips) const {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

int Screen::toDevicePixels(float twips) const {
    // For example, 150 twips at 15 per pixel and ratio 2 give 20 device pixels.
    return static_cast<int>(std::lround(twips / twipsPerPixel * devicePixelRatio));
}

}  // namespace lumora::system
