#pragma once
// TIFFs whose samples libtiff's RGBA interface will not take: 12, 24 or 32 bits, signed or
// floating point, 16-bit CMYK — what scientific cameras, scanners and image tools write. Stored
// in strips, grey, RGB or CMYK; any compression libtiff has.

#include <tiffio.h>

#include <QImage>
#include <optional>

#include "base/result.h"

namespace lumora::formats {

struct TiffDeepLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t format = SAMPLEFORMAT_UINT;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    bool planar = false;       // each sample in a plane of its own
    bool sixteenBits = false;  // handed over at 16 bits a channel, for a colour conversion
};

// The layout when the current page is one this reader takes; nothing otherwise.
std::optional<TiffDeepLayout> tiffDeepLayout(TIFF* tiff);

// The page as stored (no orientation applied), 8 or 16 bits a channel, or a failure when its
// data cannot be read.
base::Result<QImage> readTiffDeepSamples(TIFF* tiff, const TiffDeepLayout& layout);

}  // namespace lumora::formats
