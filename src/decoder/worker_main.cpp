#include "decoder/worker_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "decoder/lockdown.h"
#include "decoder/protocol.h"
#include "formats/display_colours.h"

namespace lumora::decoder {
namespace {

int memoryCapArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--memory-cap-mb") {
            return std::atoi(argv[i + 1]);
        }
    }
    return 0;
}

// Any X client may have set the screen's profile, so it is parsed here, after the lock-down, and
// never in the program. A profile that does not parse leaves sRGB.
void takeScreenProfile(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--screen-profile") {
            const base::UniqueFd memfd(kScreenProfileFd);
            formats::setDisplayProfile(profileFromMemfd(memfd.get()).valueOr(QByteArray()));
            return;
        }
    }
}

// The reply to one request: the pixels and their description, or why there are none.
WithFd<Reply> answer(const WithFd<Request>& request, const DecodeFunction& decode) {
    WithFd<Reply> failed;
    try {
        const base::Result<system::Picture> result =
            request.fd.get() < 0
                ? base::Failure{"no file came"}
                : decode(request.fd.get(), request.header.maxWidth, request.header.maxHeight);
        if (!result.ok()) {
            putText(failed.header.error, result.error());
            return failed;
        }
        const system::Picture& decoded = result.value();
        base::Result<WithFd<Reply>> handed = pixelsToMemfd(decoded.image());
        if (!handed.ok()) {
            putText(failed.header.error, handed.error());
            return failed;
        }
        WithFd<Reply> reply = std::move(handed).value();
        reply.header.naturalWidth = decoded.naturalWidth();
        reply.header.naturalHeight = decoded.naturalHeight();
        return reply;
    } catch (const std::bad_alloc&) {
        failed = WithFd<Reply>{};
        failed.header.memoryCapHit = 1;
        putText(failed.header.error, "out of memory");
        return failed;
    }
}

// One request: decode, hand the pixels over, and tell whether the worker may go on.
bool serveOne(int socket, const DecodeFunction& decode) {
    base::Result<WithFd<Request>> request = receiveMessage<Request>(socket);
    if (!request.ok()) {
        return false;
    }
    const WithFd<Reply> reply = answer(request.value(), decode);
    return sendMessage(socket, reply.header, reply.fd.get()).ok() && !reply.header.memoryCapHit;
}

}  // namespace

int runWorker(int argc, char** argv, const DecodeFunction& decode) {
    loadImagePlugins();
    capMemory(memoryCapArgument(argc, argv));
    const base::Result<> lock = lockDown();
    takeScreenProfile(argc, argv);
    Hello hello;
    hello.confined = lock.ok() ? 1 : 0;
    putText(hello.reason, lock.error());
    if (!sendMessage(kWorkerSocketFd, hello).ok()) {
        return 1;
    }
    while (serveOne(kWorkerSocketFd, decode)) {
    }
    return 0;
}

}  // namespace lumora::decoder
