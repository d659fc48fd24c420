// The decoder worker with faults on demand, for the tests: a file whose content starts with one
// of the words below makes it crash, hang, end as its memory cap ends it, allocate without end,
// or try to open a file and a socket. Everything else is decoded as the real worker does.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "decoder/lockdown.h"
#include "decoder/worker_main.h"
#include "formats/picture_decoder.h"

using namespace lumora;

namespace {

std::string firstBytes(int fd) {
    char head[8] = {};
    const ssize_t n = ::pread(fd, head, sizeof(head), 0);
    return std::string(head, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string errnoName(int result) {
    if (result >= 0) {
        ::close(result);
        return "allowed";
    }
    return errno == EPERM ? "EPERM" : std::strerror(errno);
}

// What a decoder that broke out of its parser would try first.
std::string probe() {
    const int file = ::open("/etc/passwd", O_RDONLY | O_CLOEXEC);
    const std::string opened = errnoName(file);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return "open:" + opened + " socket:" + errnoName(sock);
}

[[noreturn]] void allocateWithoutEnd() {
    std::vector<std::unique_ptr<char[]>> kept;
    for (;;) {
        constexpr size_t kChunk = 16 << 20;
        kept.emplace_back(new char[kChunk]);
        std::memset(kept.back().get(), 1, kChunk);  // resident, not just reserved
    }
}

base::Result<system::Picture> decode(int fd, int maxWidth, int maxHeight) {
    const std::string head = firstBytes(fd);
    if (head.starts_with("CRASH")) {
        std::raise(SIGSEGV);
    }
    if (head.starts_with("HANG")) {
        for (;;) {
            ::pause();
        }
    }
    if (head.starts_with("CAPEXIT")) {  // as the memory watch ends a worker past its cap
        ::_exit(decoder::kMemoryCapExit);
    }
    if (head.starts_with("ALLOC")) {
        allocateWithoutEnd();
    }
    if (head.starts_with("PROBE")) {
        return base::Failure{probe()};
    }
    return formats::decodePictureFile(fd, maxWidth, maxHeight);
}

}  // namespace

int main(int argc, char** argv) {
    return decoder::runWorker(argc, argv, decode);
}
