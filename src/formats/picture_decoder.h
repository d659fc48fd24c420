#pragma once
// Everything that reads a picture's bytes: format by content, header rules, decode, reduction to
// the bounds, the orientation tag and the screen's colours (display_colours.h). The decoder
// process runs it on every file the program hands over; tests and tools run it in process.

#include "base/result.h"
#include "system/picture.h"

namespace lumora::formats {

// `fd` is an open regular file; `maxWidth` and `maxHeight` (pixels; 0 for no limit) bound the
// decoded size.
base::Result<system::Picture> decodePictureFile(int fd, int maxWidth, int maxHeight);

}  // namespace lumora::formats
