#include "formats/tiff_decoder.h"

#include "formats/orientation.h"
#include "formats/tiff_deep_samples.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <QByteArray>
#include <QColorSpace>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace lumora::formats {
namespace {

// libtiff's own allocations (strip and tile buffers, tag arrays) beyond this are refused: a
// header's claims cannot make it allocate more than the largest picture the plan lets through.
constexpr tmsize_t kMaxSingleAllocation = 256 * 1024 * 1024;

// The file is read in place, so the caller's descriptor is never moved or closed.
struct Source {
    int fd = -1;
    toff_t position = 0;
};

tmsize_t readProc(thandle_t handle, void* data, tmsize_t size) {
    auto* source = static_cast<Source*>(handle);
    ssize_t n;
    do {
        n = ::pread(source->fd, data, static_cast<size_t>(size),
                    static_cast<off_t>(source->position));
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        source->position += static_cast<toff_t>(n);
    }
    return n;
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<Source*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) {
        base = source->position;
    } else if (whence == SEEK_END) {
        struct stat st {};
        if (::fstat(source->fd, &st) != 0) {
            return static_cast<toff_t>(-1);
        }
        base = static_cast<toff_t>(st.st_size);
    }
    source->position = base + offset;
    return source->position;
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    struct stat st {};
    return ::fstat(static_cast<Source*>(handle)->fd, &st) == 0 ? static_cast<toff_t>(st.st_size)
                                                               : 0;
}

// libtiff 4.5 misreads planar tiles of more than 8 bits when it reads rather than maps, so the
// file is mapped read-only. Should it shrink while mapped, SIGBUS ends the process that decodes:
// in the decoder process the program takes that as a picture that failed; a decode in process
// (tests, tools) ends with it.
int mapProc(thandle_t handle, void** base, toff_t* size) {
    const toff_t bytes = sizeProc(handle);
    if (bytes == 0 || bytes > static_cast<toff_t>(SIZE_MAX)) {
        return 0;
    }
    void* mapped = ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ, MAP_PRIVATE,
                          static_cast<Source*>(handle)->fd, 0);
    if (mapped == MAP_FAILED) {
        return 0;
    }
    *base = mapped;
    *size = bytes;
    return 1;
}

void unmapProc(thandle_t, void* base, toff_t size) {
    ::munmap(base, static_cast<size_t>(size));
}

// libtiff reports through handlers; the first error is kept as the reason, warnings are dropped.
int keepFirstError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* error = static_cast<std::string*>(user);
    if (error->empty()) {
        char text[200];
        std::vsnprintf(text, sizeof(text), format, args);
        *error = text;
    }
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

struct TiffFile::State {
    Source source;
    std::string libtiffError;  // the first error libtiff reported
    TIFF* tiff = nullptr;
    TIFFRGBAImage rgba{};
    bool begun = false;
    std::optional<TiffDeepLayout> deep;  // read by the deep-sample reader instead
    uint16_t orientation = ORIENTATION_TOPLEFT;
    QSize stored;
};

TiffFile::TiffFile() : state_(std::make_unique<State>()) {}

TiffFile::TiffFile(TiffFile&&) noexcept = default;
TiffFile& TiffFile::operator=(TiffFile&&) noexcept = default;

base::Result<TiffFile> TiffFile::open(int fd) {
    TiffFile file;
    State& state = *file.state_;  // stays put when the file is handed over
    std::string& said = state.libtiffError;
    state.source.fd = fd;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepFirstError, &said);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    state.tiff = TIFFClientOpenExt("picture", "r", &state.source, readProc, writeProc, seekProc,
                                   closeProc, sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!state.tiff) {
        return base::Failure{said.empty() ? "not a TIFF this program can read" : said};
    }
    char message[1024] = {};
    // libtiff's RGBA interface takes signed samples for unsigned ones. Up to 8 bits that is what
    // the usual viewers show too (such files are mostly unsigned ones mislabelled); deeper ones
    // go to the program's own reader, which puts 0 at mid-grey.
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    uint16_t bits = 1;
    TIFFGetFieldDefaulted(state.tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(state.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    // A colour profile over 16-bit samples is applied to all 16 bits: libtiff's RGBA interface
    // would cut them to 8 first, and a wide gamut such as ProPhoto then shows steps.
    uint32_t profileBytes = 0;
    void* profile = nullptr;
    const bool profiled =
        TIFFGetField(state.tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profileBytes > 0;
    if ((sampleFormat != SAMPLEFORMAT_UINT && bits > 8) || (profiled && bits == 16)) {
        state.deep = tiffDeepLayout(state.tiff);
        if (state.deep) {
            state.deep->sixteenBits = bits == 16;
        }
    }
    if (!state.deep && TIFFRGBAImageOK(state.tiff, message) &&
        TIFFRGBAImageBegin(&state.rgba, state.tiff, 0, message)) {
        state.begun = true;
        state.stored = QSize(static_cast<int>(std::min<uint32_t>(state.rgba.width, INT32_MAX)),
                             static_cast<int>(std::min<uint32_t>(state.rgba.height, INT32_MAX)));
        state.orientation = state.rgba.orientation;
        // Read in stored order; the orientation tag is applied afterwards, sideways ones included.
        state.rgba.orientation = ORIENTATION_TOPLEFT;
        state.rgba.req_orientation = ORIENTATION_TOPLEFT;
    } else if (state.deep || (state.deep = tiffDeepLayout(state.tiff))) {
        state.stored =
            QSize(static_cast<int>(state.deep->width), static_cast<int>(state.deep->height));
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(state.tiff, TIFFTAG_ORIENTATION, &orientation);
        state.orientation = orientation;
    } else {
        return base::Failure{message[0] != '\0' ? message
                                                : "a TIFF layout this program cannot read"};
    }
    said.clear();  // what libtiff said about the other reader
    if (state.stored.isEmpty()) {
        return base::Failure{"a TIFF without pixels"};
    }
    return file;
}

TiffFile::~TiffFile() {
    if (!state_) {
        return;  // handed over
    }
    if (state_->begun) {
        TIFFRGBAImageEnd(&state_->rgba);
    }
    if (state_->tiff) {
        TIFFClose(state_->tiff);
    }
}

QSize TiffFile::uprightSize() const {
    return sideways(state_->orientation) ? state_->stored.transposed() : state_->stored;
}

base::Result<QImage> TiffFile::readRgba() {
    // libtiff hands over premultiplied RGBA, one 32-bit word per pixel in R, G, B, A byte order.
    QImage stored(state_->stored, QImage::Format_RGBA8888_Premultiplied);
    if (stored.isNull()) {
        return base::Failure{"out of memory"};
    }
    stored.fill(Qt::transparent);
    if (TIFFRGBAImageGet(&state_->rgba, reinterpret_cast<uint32_t*>(stored.bits()),
                         state_->rgba.width, state_->rgba.height) == 0) {
        return base::Failure{"broken picture data"};
    }
    return stored;
}

base::Result<QImage> TiffFile::read() {
    base::Result<QImage> read =
        state_->deep ? readTiffDeepSamples(state_->tiff, *state_->deep) : readRgba();
    if (!read.ok()) {
        // libtiff's own reason, when it gave one, says more than the reader's.
        const std::string& said = state_->libtiffError;
        return base::Failure{said.empty() ? read.error() : said};
    }
    QImage& stored = read.value();
    uint32_t profileBytes = 0;
    void* profile = nullptr;
    if (TIFFGetField(state_->tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profile &&
        profileBytes > 0) {
        const QColorSpace space = QColorSpace::fromIccProfile(
            QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(profileBytes)));
        if (space.isValid()) {
            stored.setColorSpace(space);
        }
    }
    return turnUpright(std::move(stored), state_->orientation);
}

}  // namespace lumora::formats
