/*
 * Feeds stb_image from a file descriptor through read, skip and end-of-file callbacks. It does
 * this once for the header size alone, then for a full four-channel decode that is wrapped in a
 * QImage without copying.
 */
#include "system/stb_decoder.h"

#include <unistd.h>

#include <cerrno>

#include "system/stb_image_config.h"

namespace ui {
namespace {

// Retries reads interrupted by a signal; an error reports zero bytes, which stb treats as the end
// of the data.
int readFd(void* user, char* data, int size) {
    const int fd = *static_cast<int*>(user);
    ssize_t n;
    do {
        n = ::read(fd, data, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : static_cast<int>(n);
}

void skipFd(void* user, int n) {
    ::lseek(*static_cast<int*>(user), n, SEEK_CUR);
}

// stb asks after every short read; a failed seek or read shows up as a short read too.
int atEnd(void* user) {
    const int fd = *static_cast<int*>(user);
    // Measures the current position, finds the end, then restores the position so the next read
    // continues where stb left off.
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, here, SEEK_SET);
    return here < 0 || end < 0 || here >= end;
}

constexpr stbi_io_callbacks kCallbacks{readFd, skipFd, atEnd};

// Both entry points start from byte 0 because the descriptor may already have been read, for
// example by readStbHeader.
bool rewind(int fd) {
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

}  // namespace

StbHeader readStbHeader(int fd) {
    StbHeader header;
    int w = 0;
    int h = 0;
    int channels = 0;
    int handle = fd;
    if (!rewind(fd) || !stbi_info_from_callbacks(&kCallbacks, &handle, &w, &h, &channels) ||
        w <= 0 || h <= 0) {
        return header;
    }
    header.ok = true;
    header.size = QSize(w, h);
    return header;
}

QImage decodeWithStb(int fd, std::string& error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    int handle = fd;
    if (!rewind(fd)) {
        error = "cannot be read";
        return {};
    }
    stbi_uc* pixels = stbi_load_from_callbacks(&kCallbacks, &handle, &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "corrupt picture";
        return {};
    }
    // The image owns stb's buffer and frees it with stb's allocator.
    return QImage(
        pixels, w, h, w * 4, QImage::Format_RGBA8888, [](void* data) { stbi_image_free(data); },
        pixels);
}

}  // namespace ui
