/*
 * Shrinks a picture that is wider, then taller, than the screen, keeping its proportions and never
 * enlarging it, then centres it.
 */
#include "slideshow/fit.h"

namespace lumora::slideshow {

ImageGeometry fitToScreen(ImageGeometry g, float sw, float sh) {
    if (g.width > sw) {
        g.stretch = true;
        // E.g. 4000x2000 with sw 1000 gives height 500.
        g.height = sw / g.width * g.height;
        g.width = sw;
    }
    if (g.height > sh) {
        g.stretch = true;
        g.width = sh / g.height * g.width;
        g.height = sh;
    }
    g.left = (sw - g.width) / 2;
    g.top = (sh - g.height) / 2;
    return g;
}

}  // namespace lumora::slideshow
