#pragma once
// The messages between the program and its decoder worker, over a sequenced-packet socket.
//
// A request carries the open picture file; a reply carries the decoded pixels in a sealed memfd
// that the program maps read-only, so the pixels cross over without a copy. Everything in a reply
// comes from a process that read hostile bytes: the program checks it before it trusts it.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "base/result.h"
#include "base/unique_fd.h"

namespace lumora::decoder {

// The worker finds its end of the socket here when it starts.
constexpr int kWorkerSocketFd = 3;
// And the screen's colour profile here, in a sealed memfd, when the program passes one.
constexpr int kScreenProfileFd = 4;

// Sent once by a worker before it takes its first request.
struct Hello {
    uint32_t confined = 0;  // 1 when the lock-down holds
    char reason[200] = {};  // why not, when it does not
};

struct Request {
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
};

struct Reply {
    uint32_t ok = 0;
    uint32_t memoryCapHit = 0;  // the worker ends after this reply
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    uint32_t format = 0;  // a QImage::Format
    uint64_t bytes = 0;   // the pixel memfd's size
    char error[200] = {};
};

// Copies `text` into a fixed field, cut to fit and always terminated.
template <std::size_t N>
void putText(char (&field)[N], const std::string& text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = '\0';
}
template <std::size_t N>
std::string takeText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') {
        ++n;
    }
    return std::string(field, n);
}

// A message with the descriptor that travels with it: the open picture file beside a request,
// the pixels' memfd beside a reply; none beside a greeting.
template <typename Header>
struct WithFd {
    Header header;
    base::UniqueFd fd;
};

namespace detail {
// The bytes of one message, behind sendMessage() and receiveMessage().
base::Result<> sendBytes(int socket, const void* data, std::size_t size, int fdToPass);
base::Result<base::UniqueFd> receiveBytes(int socket, void* data, std::size_t size);
}  // namespace detail

// One message with at most one descriptor passed along (-1 for none); the descriptor stays the
// caller's. A failure when the peer is gone; never raises SIGPIPE.
template <typename Header>
base::Result<> sendMessage(int socket, const Header& header, int fdToPass = -1) {
    return detail::sendBytes(socket, &header, sizeof(header), fdToPass);
}

// One whole message and the first descriptor that came with it. A failure on a closed peer, an
// error or a message of another size; any descriptor that came along is closed then.
template <typename Header>
base::Result<WithFd<Header>> receiveMessage(int socket) {
    WithFd<Header> message;
    base::Result<base::UniqueFd> fd = detail::receiveBytes(socket, &message.header, sizeof(Header));
    if (!fd.ok()) {
        return base::Failure{fd.error()};
    }
    message.fd = std::move(fd).value();
    return message;
}

// Worker side: the pixels in a new sealed memfd, beside a reply whose picture fields say how to
// read them, or a failure when they cannot be written.
base::Result<WithFd<Reply>> pixelsToMemfd(const QImage& image);

// Program side: the screen's profile in a new sealed memfd, numbered above kScreenProfileFd so
// that placing the worker's descriptors cannot overwrite it.
base::Result<base::UniqueFd> profileToMemfd(const QByteArray& profile);
// Worker side: the profile's bytes, or a failure when they cannot be read or pass
// system::kMaxScreenProfileBytes.
base::Result<QByteArray> profileFromMemfd(int memfd);

// Program side: the reply's memfd mapped read-only and wrapped without a copy; the mapping goes
// with the last copy of the image. A failure when the reply's numbers do not fit the memfd or its
// seals.
base::Result<QImage> mapPixels(const WithFd<Reply>& reply);

}  // namespace lumora::decoder
