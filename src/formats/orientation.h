#pragma once
// The eight orientations a camera records (EXIF's, which TIFF's orientation tag shares): how the
// stored pixels are turned to stand upright.

#include <QImage>

namespace lumora::formats {

// 1 is upright as stored; 2 to 8 mirror, flip and turn. Any other value counts as 1.
QImage turnUpright(QImage stored, int orientation);
// Orientations 5 to 8 turn the picture a quarter: its upright width is its stored height.
bool sideways(int orientation);

}  // namespace lumora::formats
