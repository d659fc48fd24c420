#pragma once
// JPEG on libjpeg-turbo: decoded straight at the smallest M/8 scale that still covers the fit
// (decode_plan.h), then scaled smoothly the rest of the way; greys, colour and CMYK as Qt's
// reader shows them, the EXIF orientation applied and the embedded ICC profile attached for the
// conversion to the screen's colours. Reads the open file with pread alone, so it works in the
// confined decoder, where no file may be opened.

#include "base/result.h"
#include "system/picture.h"

namespace lumora::formats {

// `fd` is an open file that starts like a JPEG; the bounds as in decodePictureFile.
base::Result<system::Picture> decodeJpeg(int fd, int maxWidth, int maxHeight);

}  // namespace lumora::formats
