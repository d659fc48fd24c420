#pragma once
// Pictures in the screen's colours. A picture that carries a colour profile (JPEG and PNG from
// their embedded ICC profile, TIFF from its ICC tag) is converted to the screen's profile, or to
// sRGB when the screen has none; a picture without a profile is taken as sRGB and left as it
// is, and so is one whose profile cannot be parsed.

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include "system/picture.h"

namespace lumora::formats {

// The colours every decode in this process is converted to, sRGB until a profile is set. False
// when `icc` is not a usable RGB profile: sRGB is kept then. Empty bytes mean sRGB.
bool setDisplayProfile(const QByteArray& icc);
QColorSpace displayColourSpace();

// `image` from the colour space it carries to `target`; grayscale pictures become RGB on the way,
// since a profile may tint their greys.
void convertColours(QImage& image, const QColorSpace& target);
// The decoded picture to displayColourSpace(), converted in place.
void toDisplayColours(system::Picture& picture);

}  // namespace lumora::formats
