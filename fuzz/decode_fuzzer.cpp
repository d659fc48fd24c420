// libFuzzer target for the decoder worker's entry point, formats::decodePictureFile, as the worker
// calls it: an open file, bounded to a 1920 x 1080 screen. Built once per format family
// (LUMORA_FUZZ_FAMILY), each taking only the inputs whose first bytes name its family, so every
// target spends its time in its own decoders.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/picture_decoder.h"
#include "formats/picture_format.h"

using namespace lumora;

namespace {

enum Family { Jpeg, Gif, Bmp, Tiff, TgaAndPic };

bool startsWith(std::span<const uint8_t> data, std::span<const uint8_t> magic) {
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

bool inFamily(std::span<const uint8_t> data) {
    static constexpr uint8_t kGif[] = {'G', 'I', 'F', '8'};
    static constexpr uint8_t kBmp[] = {'B', 'M'};
    const std::span<const uint8_t> head = data.first(std::min(data.size(), formats::kSniffBytes));
    switch (LUMORA_FUZZ_FAMILY) {
        case Jpeg:
            return formats::hasJpegMagic(data);
        case Gif:
            return startsWith(data, kGif);
        case Bmp:
            return startsWith(data, kBmp);
        case Tiff:
            return formats::hasTiffMagic(head);
        default:  // Targa has no magic: whatever no other format claims, PIC included
            return !formats::hasQtMagic(head) && !formats::hasTiffMagic(head);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (!inFamily(bytes)) {
        return -1;  // not kept in the corpus
    }
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        return 0;
    }
    static_cast<void>(formats::decodePictureFile(fd, 1920, 1080));
    ::close(fd);
    return 0;
}
