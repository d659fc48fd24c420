/*
 * Hands the open descriptor and the bounds straight to decodePictureFile, so every decode runs in
 * this process.
 */
#include "formats/in_process_loader.h"

#include "formats/picture_decoder.h"

namespace lumora::formats {

base::Result<system::Picture> InProcessLoader::decodeOpenFile(int fd, int maxWidth, int maxHeight,
                                                              system::DecodeAbandon& /*abandon*/) {
    return decodePictureFile(fd, maxWidth, maxHeight);
}

}  // namespace lumora::formats
