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

constexpr int kMaxSide = 65535;

struct Mapping {
    void* address;
    std::size_t length;
};

}  // namespace

bool sendMessage(int socket, const void* data, std::size_t size, int fdToPass) {
    iovec part{const_cast<void*>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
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
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(size);
}

bool receiveMessage(int socket, void* data, std::size_t size, int& receivedFd) {
    receivedFd = -1;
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
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            if (receivedFd < 0) {
                receivedFd = fd;
            } else {
                ::close(fd);
            }
        }
    }
    const bool whole = got == static_cast<ssize_t>(size) && !(message.msg_flags & MSG_TRUNC) &&
                       !(message.msg_flags & MSG_CTRUNC);
    if (!whole && receivedFd >= 0) {
        ::close(receivedFd);
        receivedFd = -1;
    }
    return whole;
}

namespace {

// `bytes` in a new memfd, sealed against every change.
base::Result<base::UniqueFd> sealedMemfd(const char* name, const void* data, std::size_t bytes) {
    base::UniqueFd fd(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd.get() < 0 || ::ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) {
        return base::Failure{std::string("no shared memory: ") + std::strerror(errno)};
    }
    const auto* from = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pwrite(fd.get(), from + done, bytes - done, static_cast<off_t>(done));
        if (n <= 0 && errno != EINTR) {
            return base::Failure{"the shared memory could not be written"};
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

}  // namespace

base::Result<base::UniqueFd> pixelsToMemfd(const QImage& decoded, Reply& reply) {
    QImage image = decoded;
    if (!isHandedOver(image.format())) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    base::Result<base::UniqueFd> fd = sealedMemfd("lumora-pixels", image.constBits(), bytes);
    if (!fd.ok()) {
        return fd;
    }
    reply.width = image.width();
    reply.height = image.height();
    reply.bytesPerLine = static_cast<int32_t>(image.bytesPerLine());
    reply.format = static_cast<uint32_t>(image.format());
    reply.bytes = bytes;
    return fd;
}

int profileToMemfd(const QByteArray& profile) {
    base::Result<base::UniqueFd> made = sealedMemfd("lumora-screen-profile", profile.constData(),
                                                    static_cast<std::size_t>(profile.size()));
    if (!made.ok()) {
        return -1;
    }
    base::UniqueFd& fd = made.value();
    if (fd.get() > kScreenProfileFd) {
        return fd.release();
    }
    return ::fcntl(fd.get(), F_DUPFD_CLOEXEC, kScreenProfileFd + 1);  // and fd closes
}

QByteArray profileFromMemfd(int memfd) {
    struct stat st {};
    if (::fstat(memfd, &st) != 0 || st.st_size <= 0 ||
        st.st_size > system::kMaxScreenProfileBytes) {
        return {};
    }
    QByteArray profile(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < profile.size()) {
        const ssize_t n = ::pread(memfd, profile.data() + done,
                                  static_cast<std::size_t>(profile.size() - done), done);
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return {};
        }
        done += n > 0 ? n : 0;
    }
    return profile;
}

QImage mapPixels(int memfd, const Reply& reply) {
    const auto format = static_cast<QImage::Format>(reply.format);
    if (reply.format >= QImage::NImageFormats || !isHandedOver(format) || reply.width <= 0 ||
        reply.height <= 0 || reply.width > kMaxSide || reply.height > kMaxSide ||
        reply.bytesPerLine % 4 != 0 || reply.bytesPerLine / bytesPerPixel(format) < reply.width) {
        return {};
    }
    const uint64_t needed = static_cast<uint64_t>(reply.bytesPerLine) * uint64_t(reply.height);
    struct stat st {};
    // Without the shrink seal the worker could cut the file under the mapping.
    const int seals = ::fcntl(memfd, F_GET_SEALS);
    if (seals < 0 || !(seals & F_SEAL_SHRINK) || ::fstat(memfd, &st) != 0 ||
        static_cast<uint64_t>(st.st_size) < needed || reply.bytes != needed) {
        return {};
    }
    // Populated now, on the decoding thread, so that the first paint on the window's thread does
    // not fault in every page.
    void* address = ::mmap(nullptr, needed, PROT_READ, MAP_SHARED | MAP_POPULATE, memfd, 0);
    if (address == MAP_FAILED) {
        return {};
    }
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
