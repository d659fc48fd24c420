#pragma once
// The picture loader without a decoder process: decodes in the calling process
// (decodePictureFile). For tests, benchmarks and tools; the program itself always decodes in its
// confined worker. The decode cannot be cut short: it runs to its end, which the size limits
// bound.

#include "system/picture_loader.h"

namespace lumora::formats {

class InProcessLoader : public system::PictureLoader {
  protected:
    base::Result<system::Picture> decodeOpenFile(int fd, int maxWidth, int maxHeight,
                                                 system::DecodeAbandon& abandon) override;
};

}  // namespace lumora::formats
