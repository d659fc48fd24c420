#include "formats/stb_decoder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "formats/picture_format.h"
#include "formats/stb_image_config.h"

namespace lumora::formats {
namespace {

// What stb reads: some bytes of our own first (a Targa header put right), then the file from
// where they leave off.
struct Stream {
    int fd = -1;
    std::vector<unsigned char> prefix;
    std::size_t prefixRead = 0;
};

int readStream(void* user, char* data, int size) {
    auto* stream = static_cast<Stream*>(user);
    const std::size_t fromPrefix =
        std::min(stream->prefix.size() - stream->prefixRead, static_cast<std::size_t>(size));
    std::copy_n(stream->prefix.begin() + static_cast<std::ptrdiff_t>(stream->prefixRead),
                fromPrefix, data);
    stream->prefixRead += fromPrefix;
    if (fromPrefix == static_cast<std::size_t>(size)) {
        return size;
    }
    ssize_t n;
    do {
        n = ::read(stream->fd, data + fromPrefix, static_cast<size_t>(size) - fromPrefix);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(fromPrefix) + (n < 0 ? 0 : static_cast<int>(n));
}

void skipStream(void* user, int n) {
    auto* stream = static_cast<Stream*>(user);
    const auto fromPrefix = static_cast<int>(
        std::min(stream->prefix.size() - stream->prefixRead, static_cast<std::size_t>(n)));
    stream->prefixRead += static_cast<std::size_t>(fromPrefix);
    ::lseek(stream->fd, n - fromPrefix, SEEK_CUR);
}

// stb asks after every short read; a failed seek or read shows up as a short read too.
int streamAtEnd(void* user) {
    const auto* stream = static_cast<Stream*>(user);
    if (stream->prefixRead < stream->prefix.size()) {
        return 0;
    }
    const off_t here = ::lseek(stream->fd, 0, SEEK_CUR);
    const off_t end = ::lseek(stream->fd, 0, SEEK_END);
    ::lseek(stream->fd, here, SEEK_SET);
    return here < 0 || end < 0 || here >= end;
}

constexpr stbi_io_callbacks kCallbacks{readStream, skipStream, streamAtEnd};

bool rewind(int fd) {
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

// The Targa header's fields that stb leaves aside.
constexpr std::size_t kTargaHeader = 18;
struct TargaHeader {
    bool targa = false;
    std::array<unsigned char, kTargaHeader> bytes{};
    int idBytes() const { return bytes[0]; }
    bool mapped() const { return bytes[1] == 1; }
    int firstEntry() const { return bytes[3] | (bytes[4] << 8); }
    int entries() const { return bytes[5] | (bytes[6] << 8); }
    int entryBytes() const { return (bytes[7] + 7) / 8; }
    bool rightToLeft() const { return (bytes[17] & 0x10) != 0; }
};

TargaHeader readTargaHeader(int fd) {
    TargaHeader header;
    header.targa = ::pread(fd, header.bytes.data(), header.bytes.size(), 0) ==
                       static_cast<ssize_t>(header.bytes.size()) &&
                   !hasSoftimageMagic(header.bytes);
    return header;
}

// A colour map that starts at entry N keeps only entries N and up, yet pixels still name them by
// their number; stb would read the map as starting at 0. It is handed a map from entry 0, the
// missing entries black. False when the map would need more entries than a Targa can have.
bool startMapAtZero(const TargaHeader& header, Stream& stream) {
    if (!header.mapped() || header.firstEntry() == 0) {
        return true;
    }
    const int entries = header.firstEntry() + header.entries();
    if (entries > 0xFFFF || ::lseek(stream.fd, static_cast<off_t>(kTargaHeader), SEEK_SET) < 0) {
        return false;
    }
    stream.prefix.assign(header.bytes.begin(), header.bytes.end());
    stream.prefix[3] = 0;
    stream.prefix[4] = 0;
    stream.prefix[5] = static_cast<unsigned char>(entries & 0xFF);
    stream.prefix[6] = static_cast<unsigned char>(entries >> 8);
    // The id field sits between the header and the map: the padding goes after it.
    std::vector<unsigned char> id(static_cast<std::size_t>(header.idBytes()));
    if (::read(stream.fd, id.data(), id.size()) != static_cast<ssize_t>(id.size())) {
        return false;
    }
    stream.prefix.insert(stream.prefix.end(), id.begin(), id.end());
    stream.prefix.resize(stream.prefix.size() + static_cast<std::size_t>(header.firstEntry()) *
                                                    static_cast<std::size_t>(header.entryBytes()));
    return true;
}

}  // namespace

std::optional<QSize> readStbHeader(int fd) {
    int w = 0;
    int h = 0;
    int channels = 0;
    Stream stream{fd, {}, 0};
    if (!rewind(fd) || !stbi_info_from_callbacks(&kCallbacks, &stream, &w, &h, &channels) ||
        w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return QSize(w, h);
}

base::Result<QImage> decodeWithStb(int fd) {
    int w = 0;
    int h = 0;
    int channels = 0;
    Stream stream{fd, {}, 0};
    const TargaHeader targa = readTargaHeader(fd);
    if (!rewind(fd) || (targa.targa && !startMapAtZero(targa, stream))) {
        return base::Failure{"cannot be read"};
    }
    stbi_uc* pixels = stbi_load_from_callbacks(&kCallbacks, &stream, &w, &h, &channels, 4);
    if (!pixels) {
        return base::Failure{stbi_failure_reason() ? stbi_failure_reason() : "corrupt picture"};
    }
    // The image owns stb's buffer and frees it with stb's allocator.
    QImage image(
        pixels, w, h, w * 4, QImage::Format_RGBA8888, [](void* data) { stbi_image_free(data); },
        pixels);
    // stb honours a Targa's top-to-bottom bit, not its right-to-left one.
    if (targa.targa && targa.rightToLeft()) {
        return image.mirrored(true, false);
    }
    return image;
}

}  // namespace lumora::formats
