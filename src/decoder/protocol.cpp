/*
 * Carries decoder messages and their descriptors over a socket, and passes pixels and the screen
 * profile across in sealed memfds. sendBytes and receiveBytes move one fixed-size message with at
 * most one descriptor in SCM_RIGHTS; receiveBytes keeps the first descriptor received and closes
 * the rest. On the worker side, pixelsToMemfd brings an image to a handed-over format, copies its
 * bytes into a sealed memfd and fills a Reply describing them, and profileFromMemfd reads the
 * profile back. On the program side, mapPixels checks every Reply number against the format,
 * kMaxSide and the memfd's size and seals before mapping it read-only into a QImage.
 */
#include "decoder/protocol.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/screen.h"

namespace lumora::decoder {
namespace {

// The formats a reply may carry: no colour table, whole bytes per pixel.
bool isHandedOver(QImage::Format format) {
    // Every format listed here has 1, 3 or 4 bytes per pixel, which are the only sizes
    // bytesPerPixel knows.
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBA8888_Premultiplied:
        case QImage::Format_RGBX8888:
        case QImage::Format_RGB888:
        case QImage::Format_Grayscale8:
            return true;
        default:
            return false;
    }
}

// Anything other than Grayscale8 and RGB888 counts as 4; mapPixels calls this only after
// isHandedOver has passed the format.
int bytesPerPixel(QImage::Format format) {
    switch (format) {
        case QImage::Format_Grayscale8:
            return 1;
        case QImage::Format_RGB888:
            return 3;
        default:
            return 4;
    }
}

// The largest width or height mapPixels accepts from a reply.
constexpr int kMaxSide = 65535;

// One mmap's address and length, owned by the QImage through its cleanup info and unmapped by that
// cleanup.
struct Mapping {
    void* address;
    std::size_t length;
};

}  // namespace

base::Result<> detail::sendBytes(int socket, const void* data, std::size_t size, int fdToPass) {
    // sendmsg only reads from this buffer; iovec simply has no const pointer member.
    iovec part{const_cast<void*>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Sized for exactly one int and attached only when a descriptor is passed; otherwise
    // msg_controllen stays 0.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fdToPass >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fdToPass, sizeof(int));
    }
    ssize_t sent;
    // Only EINTR retries. Any other error or a short count is reported as a gone peer, and
    // MSG_NOSIGNAL makes a closed peer an error instead of SIGPIPE.
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(size)) {
        return base::Failure{"the peer is gone"};
    }
    return {};
}

base::Result<base::UniqueFd> detail::receiveBytes(int socket, void* data, std::size_t size) {
    iovec part{data, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for a few descriptors, so that a peer sending more than one cannot leave any behind.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do {
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    // Saved before the loop below, whose closing of extra descriptors can overwrite errno.
    const int error = errno;
    base::UniqueFd received;
    // Descriptors are taken before the result is checked, so any that came with a bad message
    // close when received goes out of scope.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        // cmsg_len covers the header plus the ints; for example, two descriptors give (CMSG_LEN(8)
        // - CMSG_LEN(0)) / 4 = 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            base::UniqueFd owned(fd);  // only the first is kept; the others close here
            if (received.get() < 0) {
                received = std::move(owned);
            }
        }
    }
    if (got < 0) {
        return base::Failure{std::string("no message: ") + std::strerror(error)};
    }
    if (got == 0) {
        return base::Failure{"the peer is gone"};
    }
    // MSG_TRUNC means the message was longer than Header; MSG_CTRUNC means more descriptors came
    // than control could hold.
    if (got != static_cast<ssize_t>(size) || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        return base::Failure{"a message of the wrong size"};
    }
    return received;
}

namespace {

// `bytes` in a new memfd, sealed against every change.
base::Result<base::UniqueFd> sealedMemfd(const char* name, const void* data, std::size_t bytes) {
    // MFD_ALLOW_SEALING is needed for F_ADD_SEALS below; without the shrink seal, mapPixels
    // refuses the memfd.
    base::UniqueFd fd(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd.get() < 0 || ::ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) {
        return base::Failure{std::string("no shared memory: ") + std::strerror(errno)};
    }
    const auto* from = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pwrite(fd.get(), from + done, bytes - done, static_cast<off_t>(done));
        // An interrupted write retries from the same offset, and a short write goes on where it
        // stopped.
        if (n <= 0 && errno != EINTR) {
            return base::Failure{"the shared memory could not be written"};
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

}  // namespace

base::Result<WithFd<Reply>> pixelsToMemfd(const QImage& decoded) {
    QImage image = decoded;
    // Other formats, such as those with a colour table or less than a byte per pixel, become
    // premultiplied ARGB32 when they have alpha, else RGB32; both use 4 bytes per pixel.
    if (!isHandedOver(image.format())) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    // sizeInBytes is bytesPerLine × height, the number mapPixels requires reply.bytes to equal.
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    base::Result<base::UniqueFd> fd = sealedMemfd("lumora-pixels", image.constBits(), bytes);
    if (!fd.ok()) {
        return base::Failure{fd.error()};
    }
    // naturalWidth, naturalHeight, memoryCapHit and error stay zero here.
    WithFd<Reply> handed{{}, std::move(fd).value()};
    Reply& reply = handed.header;
    reply.ok = 1;
    reply.width = image.width();
    reply.height = image.height();
    reply.bytesPerLine = static_cast<int32_t>(image.bytesPerLine());
    // The raw enum value; mapPixels checks it against NImageFormats and isHandedOver before
    // casting it back.
    reply.format = static_cast<uint32_t>(image.format());
    reply.bytes = bytes;
    return handed;
}

base::Result<base::UniqueFd> profileToMemfd(const QByteArray& profile) {
    base::Result<base::UniqueFd> made = sealedMemfd("lumora-screen-profile", profile.constData(),
                                                    static_cast<std::size_t>(profile.size()));
    // Only a memfd numbered kScreenProfileFd or lower is moved; a failure or a higher number goes
    // back as it is.
    if (!made.ok() || made.value().get() > kScreenProfileFd) {
        return made;
    }
    // The low number closes with `made`.
    base::UniqueFd moved(::fcntl(made.value().get(), F_DUPFD_CLOEXEC, kScreenProfileFd + 1));
    if (moved.get() < 0) {
        return base::Failure{std::string("no descriptor for the profile: ") + std::strerror(errno)};
    }
    return moved;
}

base::Result<QByteArray> profileFromMemfd(int memfd) {
    struct stat st {};
    // Zero and over-cap sizes are refused before anything is allocated, so the buffer never passes
    // kMaxScreenProfileBytes.
    if (::fstat(memfd, &st) != 0 || st.st_size <= 0 ||
        st.st_size > system::kMaxScreenProfileBytes) {
        return base::Failure{"no screen profile of a size to take"};
    }
    QByteArray profile(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < profile.size()) {
        const ssize_t n = ::pread(memfd, profile.data() + done,
                                  static_cast<std::size_t>(profile.size() - done), done);
        // A zero read before st_size bytes means the file ended early; it fails instead of
        // looping.
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return base::Failure{"the screen profile could not be read"};
        }
        done += n > 0 ? n : 0;
    }
    return profile;
}

base::Result<QImage> mapPixels(const WithFd<Reply>& message) {
    constexpr const char* kMisfit = "the pixels do not fit their description";
    const Reply& reply = message.header;
    const int memfd = message.fd.get();
    const auto format = static_cast<QImage::Format>(reply.format);
    // The || chain stops at the first failing check, so isHandedOver and bytesPerPixel only see a
    // format below NImageFormats. The last test keeps each row inside its line: RGB888 at width
    // 100 needs a bytesPerLine of at least 300.
    if (memfd < 0 || reply.format >= QImage::NImageFormats || !isHandedOver(format) ||
        reply.width <= 0 || reply.height <= 0 || reply.width > kMaxSide ||
        reply.height > kMaxSide || reply.bytesPerLine % 4 != 0 ||
        reply.bytesPerLine / bytesPerPixel(format) < reply.width) {
        return base::Failure{kMisfit};
    }
    // 64-bit, since both factors are positive int32 by now and their product can pass 32 bits,
    // e.g. 262140 × 65535.
    const uint64_t needed = static_cast<uint64_t>(reply.bytesPerLine) * uint64_t(reply.height);
    struct stat st {};
    // Without the shrink seal the worker could cut the file under the mapping.
    const int seals = ::fcntl(memfd, F_GET_SEALS);
    // The file must be at least needed bytes and reply.bytes must equal needed, so the mapping
    // never reaches past the file.
    if (seals < 0 || !(seals & F_SEAL_SHRINK) || ::fstat(memfd, &st) != 0 ||
        static_cast<uint64_t>(st.st_size) < needed || reply.bytes != needed) {
        return base::Failure{kMisfit};
    }
    // Populated now, on the decoding thread, so that the first paint on the window's thread does
    // not fault in every page.
    void* address = ::mmap(nullptr, needed, PROT_READ, MAP_SHARED | MAP_POPULATE, memfd, 0);
    if (address == MAP_FAILED) {
        return base::Failure{std::string("the pixels could not be mapped: ") +
                             std::strerror(errno)};
    }
    // The cleanup lambda frees this when the last QImage sharing the pixels goes; it captures
    // nothing, so it converts to a plain function pointer.
    auto* mapping = new Mapping{address, needed};
    return QImage(
        static_cast<const uchar*>(address), reply.width, reply.height, reply.bytesPerLine, format,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            ::munmap(m->address, m->length);
            delete m;
        },
        mapping);
}

}  // namespace lumora::decoder
