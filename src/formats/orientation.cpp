/*
 * Maps a camera orientation value to the mirroring and turning that makes the stored pixels stand
 * upright, and reports which values swap width and height; turnUpright returns its input unchanged
 * for 1 and for any value outside 2 to 8.
 */
#include "formats/orientation.h"

#include <QTransform>

namespace lumora::formats {

// Mirror and flip first, then a quarter turn clockwise for the sideways ones.
QImage turnUpright(QImage stored, int orientation) {
    switch (orientation) {
        case 2:
            return stored.mirrored(true, false);
        case 3:
            // Mirroring both ways is the half turn.
            return stored.mirrored(true, true);
        case 4:
            return stored.mirrored(false, true);
        case 5:
            return stored.mirrored(false, true).transformed(QTransform().rotate(90));
        case 6:
            return stored.transformed(QTransform().rotate(90));
        case 7:
            return stored.mirrored(true, false).transformed(QTransform().rotate(90));
        case 8:
            return stored.transformed(QTransform().rotate(270));
        default:
            return stored;
    }
}

bool sideways(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

}  // namespace lumora::formats
