/*
 * Pure functions that turn a twips placement into pixel client geometry, tell full-screen,
 * off-screen and windowed apart, and choose how to hide. A watch reports when a minimised window
 * was brought back.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace lumora::ui {

PixelRect clientRect(const Placement& placement, const system::Screen& screen, FrameMargins frame) {
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    int width = screen.toPixels(placement.width);
    int height = screen.toPixels(placement.height);
    // The outer size includes the frame: 800 px with a 5+5 px frame leaves a 790 px client area.
    if (placement.outerSize) {
        width -= frameWidth;
        height -= frameHeight;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    int outerLeft = screen.toPixels(placement.left);
    int outerTop = screen.toPixels(placement.top);
    if (placement.centred) {
        // Centring uses the whole outer size, client plus frame, converted back to twips.
        outerLeft = screen.toPixels((screen.widthTwips - screen.toTwips(width + frameWidth)) / 2);
        outerTop = screen.toPixels((screen.heightTwips - screen.toTwips(height + frameHeight)) / 2);
    }
    // Client origin is the screen origin plus the outer position plus the frame's left and top
    // edges.
    return {screen.originX + outerLeft + frame.left, screen.originY + outerTop + frame.top, width,
            height};
}

Presentation presentationFor(const Placement& p, const system::Screen& screen) {
    // Needs an exact match with origin and screen size; any other placement that overlaps the
    // screen is windowed.
    if (p.left == 0 && p.top == 0 && p.width == screen.widthTwips &&
        p.height == screen.heightTwips) {
        return Presentation::FullScreen;
    }
    const bool apart = p.left + p.width <= 0 || p.top + p.height <= 0 ||
                       p.left >= screen.widthTwips || p.top >= screen.heightTwips;
    return apart ? Presentation::OffScreen : Presentation::Windowed;
}

HideMeans hideMeansFor(system::Windowing windowing, bool windowManagerRunning) {
    switch (windowing) {
        case system::Windowing::Plain:
            return HideMeans::MoveOffScreen;
        case system::Windowing::X11:
            return windowManagerRunning ? HideMeans::Minimise : HideMeans::MoveOffScreen;
        case system::Windowing::Wayland:
            return HideMeans::Minimise;
    }
    return HideMeans::Minimise;
}

bool BringBackWatch::broughtBack(bool active, bool minimised, bool minimisedReported) {
    if (!watching_) {
        return false;
    }
    // Until the window has once been seen inactive, calls only record that; after it, being
    // active, or not minimised where minimising is reported, ends the watch with true.
    if (!away_) {
        away_ = !active;
        return false;
    }
    if (!active && (minimised || !minimisedReported)) {
        return false;
    }
    watching_ = false;
    return true;
}

}  // namespace lumora::ui
