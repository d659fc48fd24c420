/*
 * Opens a connection of its own, fetches the current cursor image through XFixes and calls it
 * blank when no pixel has any alpha; the connection is closed again before returning.
 */
#include "pointer_probe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

std::optional<bool> pointerIsBlank(const QString& display) {
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return std::nullopt;
    }
    std::optional<bool> blank;
    int eventBase = 0;
    int errorBase = 0;
    if (XFixesQueryExtension(connection, &eventBase, &errorBase)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(connection)) {
            blank = true;
            // Widened before multiplying; a 32 by 32 cursor gives 1024 pixels.
            const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
            for (unsigned long i = 0; i < count; ++i) {
                // Each pixel is ARGB with alpha in the top byte; the first visible one ends the
                // scan.
                if ((image->pixels[i] >> 24) != 0) {  // alpha
                    blank = false;
                    break;
                }
            }
            XFree(image);
        }
    }
    XCloseDisplay(connection);
    return blank;
}

}  // namespace e2e
